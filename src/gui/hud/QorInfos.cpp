/*
 * Runs the info bar at the bottom of the screen, which shows one person or vehicle with portrait,
 * name line, status bars and seat buttons, and lets people out of a vehicle when their seat is
 * clicked. It keeps the id of its object, not a pointer, and looks it up on each use.
 * SetInfoObject opens the bar or arms a delayed close, ShowObject clears the parts and sets up the
 * fixed ones, and UpdateStatus refreshes the changing ones per frame. Portraits and text ids come
 * from the table that LoadPortraits reads. Game code reaches the current bar through the installed
 * hooks.
 */
#include "gui/hud/QorInfos.h"

#include "game/actions/EActionLeaveCar.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/ClickHooks.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPLeaveCarEvent.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/EArchive.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/HelptextWindow.h"
#include "gui/hud/QorActions.h"
#include "render/CoreTime.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{

CQorInfos* g_infos = nullptr;

constexpr const char* kMaleDefault = "base:gui/Infobar/civil_male.dds";
constexpr const char* kFemaleDefault = "base:gui/Infobar/civil_female.dds";
constexpr const char* kVehicleDefault = "base:gui/Infobar/civil_vehicle.dds";
constexpr const char16_t* kDogSeatIcon =
    u"mod:units/personnel/ambulance/030dog leader/icon_dog_infobar_on.dds";
constexpr const char* kBarFill = "base:gui/white4x4.dds";
constexpr int32_t kPersonPrototypeType = 1;
constexpr float kContamX = 10.0f;
// The boat, which lets only divers out away from its waiting point.
constexpr int32_t kFunctionBoat = 12;
constexpr int32_t kAbortAllAndAppend = 4;
// The wait of a person taken out of a transport place.
constexpr float kTransportWait = 10.0f;

// The aircraft, which let nobody out in flight.
bool IsFlyingType(int32_t type)
{
    return type == 16 || type == 22 || type == 102 || type == 301;
}
constexpr float kContamXBesideHeli = 70.0f;

// Ties one equipment value to the key of its entry in the portrait table. The search compares for
// equality and does not test bits, so 0x2 finds SHEARS while a combined value such as 0x3 matches
// no row.
struct EquipmentKey
{
    int32_t value;
    const char* key;
};
constexpr EquipmentKey kEquipmentKeys[] = {
    {0x1, "FIREEXTINGUISHER"}, {0x2, "SHEARS"},         {0x4, "CHAINSAW"},          {0x8, "JUMPPAD"},
    {0x10, "ROADBLOCK"},       {0x20, "FLASHGRENADE"},  {0x40, "PISTOL"},           {0x80, "RIFLE"},
    {0x100, "FIREHOSE"},       {0x200, "FIREAXE"},      {0x1000, "REDIRECTSIGN"},   {0x4000, "MEGAPHONE"},
    {0x200000, "GLOVES"},      {0x800000, "HANDCUFFS"}, {0x1000000, "BARRIERTAPE"},
};

// Keys are folded both when the table is filled and when it is searched, so the two sides meet
// whatever their case. Characters from 128 up stay as they are, because std::tolower is not
// defined for values beyond unsigned char; such letters have to match exactly.
std::u16string FoldKey(const BLWString& key)
{
    std::u16string folded(key.GetText() != nullptr ? key.GetText() : u"");
    for (char16_t& c : folded)
        if (c < 128)
            c = static_cast<char16_t>(std::tolower(static_cast<int>(c)));
    return folded;
}

BLWString Attribute(const BLXmlElement& element, const char* name)
{
    const char16_t* value = element.Attribute(name);
    return value != nullptr ? BLWString(value) : BLWString();
}

bool FileExists(const BLWString& path)
{
    BLFileSystem* files = BLFileSystem::GetInstance();
    return files != nullptr && !path.IsEmpty() && files->Exists(path, true);
}

// Ids below zero mean no object and are turned away before the scene is asked. The bar stores ids
// across frames, so callers have to expect null for an object that has gone in the meantime.
EGenericObject* Lookup(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && id >= 0 ? scene->GetGenericObject(id) : nullptr;
}

EPerson* LookupPerson(int32_t id)
{
    return EActor::AsPerson(Lookup(id));
}

bool CutsceneRuns()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    return mission != nullptr && mission->IsCutsceneMode();
}

BLWString PrototypeFile(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    return prototype != nullptr ? prototype->GetFileName() : BLWString();
}

// The type is checked before the static_cast, which would otherwise read mGender from an object of
// another class.
int32_t PrototypeGender(const EGenericObject& object)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype == nullptr || prototype->GetType() != kPersonPrototypeType)
        return 0;
    return static_cast<const EPersonPrototype*>(prototype)->mGender;
}

// Energy 50 of 200 gives 0.25. The divisor is held at 1 or more, so a maximum of 0 cannot divide
// by zero. The result may lie outside 0 to 1; SetBar clamps it.
float Fraction(float value, float maximum)
{
    return value / std::max(maximum, 1.0f);
}

// Gives null for a missing root, an unknown id and an element of another class alike. Create
// relies on this to search below mDlg or a panel root without checks, and SetVisible and SetBar
// accept the null that results.
template <typename T>
T* FindIn(UIElement* root, const char* id)
{
    if (root == nullptr)
        return nullptr;
    UIBase* found = root->FindById(BLString(id));
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

UIElement* FindIn(UIElement* root, const char* id)
{
    return FindIn<UIElement>(root, id);
}

} // namespace

CQorInfos::CQorInfos()
{
    g_infos = this;
}

CQorInfos::~CQorInfos()
{
    if (g_infos == this)
        g_infos = nullptr;
}

CQorInfos* CQorInfos::GetInstance()
{
    return g_infos;
}

const char* CQorInfos::EquipmentKey(int32_t equipment)
{
    // The leading :: picks the table's struct, because inside the class the plain name means this
    // method.
    for (const ::EquipmentKey& entry : kEquipmentKeys)
        if (entry.value == equipment)
            return entry.key;
    return "";
}

// ---- Creation

bool CQorInfos::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?infobar.xml failed");
        return false;
    }
    mHelp = FindIn(this, "btnHelp");
    mOpen = FindIn(this, "btnOpen");
    mClose = FindIn(this, "btnClose");
    mDlg = FindIn(this, "dlg");
    mInfoText = FindIn<UIStaticText>(this, "Infotext");
    mInfoBox = FindIn(this, "boxInfoText");
    mInfoBoxOuter = FindIn(this, "boxInfoText_outer");
    mSelection.root = FindIn(mDlg, "selection");
    mPassengers = FindIn(mDlg, "passengers");
    mTransports = FindIn(mDlg, "transports");
    mInfo.root = FindIn(mDlg, "info");
    // The panels must be measured here, before the first SetBar call changes a bar's rectangle:
    // the height and bottom edge stored now stand for a full bar from then on.
    FindPanel(mSelection.root, mSelection, false);
    FindPanel(mInfo.root, mInfo, true);
    mVehicleRepair = FindIn(mSelection.root, "transrep");
    mVehicleRepairOn = FindIn(mSelection.root, "transrepon");
    mRepair = FindIn(mInfo.root, "repair");
    mEkg = FindIn(mInfo.root, "ekg");
    FindSeats(mPassengers, mPassengerSeats);
    FindSeats(mTransports, mTransportSeats);

    // a bar is a white fill in the bar's colour
    for (UIElement* bar : {mSelection.state, mInfo.state})
        if (auto* bitmap = dynamic_cast<UIStaticBitmap*>(bar))
            bitmap->SetBitmap(BLWString(kBarFill), false);
    for (std::array<Seat, kSeatCount>* seats : {&mPassengerSeats, &mTransportSeats})
        for (Seat& seat : *seats)
            if (auto* bitmap = dynamic_cast<UIStaticBitmap*>(seat.bar))
                bitmap->SetBitmap(BLWString(kBarFill), false);

    SetVisible(mClose, false);
    SetVisible(mSelection.portrait, false);
    SetVisible(mInfo.portrait, false);
    HideStatus(mSelection);
    HideStatus(mInfo);
    SetVisible(mVehicleRepair, false);
    SetVisible(mVehicleRepairOn, false);
    SetVisible(mRepair, false);
    SetVisible(mTransports, false);
    SetVisible(FindIn(mEkg, "0"), false);
    SetVisible(FindIn(mEkg, "1"), false);

    const float x = (UIRenderState::kVirtualWidth - kWidth) * 0.5f;
    SetSlide(x, UIRenderState::kVirtualHeight - kOpenFromBottom, x,
             UIRenderState::kVirtualHeight - kClosedFromBottom, kSlideTime, false);
    mScrollMode = 0;
    mOverflow = 0.0f;
    LoadPortraits(kPortraitFile);
    return true;
}

void CQorInfos::FindPanel(UIElement* root, Panel& panel, bool info)
{
    // Both panels use the same element ids apart from the portrait, so each search has to start at
    // the panel's own root.
    panel.portrait = FindIn<UIStaticBitmap>(root, info ? "selectedinfo" : "selected");
    panel.state = FindIn(root, "selstate");
    if (panel.state != nullptr)
    {
        panel.stateHeight = panel.state->GetHeight();
        // A bar with top 20 and height 40 has its bottom at 60. SetBar keeps this edge fixed and
        // moves the top.
        panel.stateBottom = panel.state->GetOwnState().GetTop() + panel.stateHeight;
    }
    panel.dead = FindIn(root, "dead");
    panel.transportOn = FindIn(root, "transprtwon");
    panel.transportOff = FindIn(root, "transprtwoff");
    panel.transport = FindIn(root, "transprtw");
    panel.heliOn = FindIn(root, "transprhcon");
    panel.heliOff = FindIn(root, "transprhcoff");
    panel.heli = FindIn(root, "transprhc");
    panel.contam = FindIn<UIStaticBitmap>(root, "contam");
}

void CQorInfos::FindSeats(UIElement* root, std::array<Seat, kSeatCount>& seats)
{
    for (int32_t i = 0; i < kSeatCount; ++i)
    {
        char id[24];
        Seat& seat = seats[static_cast<size_t>(i)];
        std::snprintf(id, sizeof(id), "seat%d", i);
        seat.button = FindIn<UIGeneralButton>(root, id);
        std::snprintf(id, sizeof(id), "seat%dstate", i);
        seat.bar = FindIn(root, id);
        seat.objectId = -1;
        if (seat.bar != nullptr)
        {
            seat.height = seat.bar->GetHeight();
            seat.bottom = seat.bar->GetOwnState().GetTop() + seat.height;
        }
        SetVisible(seat.button, false);
        SetVisible(seat.bar, false);
    }
}

// ---- The portrait table

void CQorInfos::LoadPortraits(const char* path)
{
    // The table is emptied before the file is opened, so a failed load leaves no portraits rather
    // than the previous ones. Records handed out by FindPortrait die here; the methods that use
    // them search anew in each call and keep none.
    mPortraits.clear();
    BLXmlDocument document;
    if (!document.LoadFile(path) || document.RootElement() == nullptr)
        return;
    const UnitCatalogue* units = UnitCatalogue::GetInstance();
    for (const BLXmlElement* element = document.RootElement()->FirstChildElement("portrait");
         element != nullptr; element = element->NextSiblingElement("portrait"))
    {
        const BLWString key = Attribute(*element, "prototype");
        // The first entry for a prototype wins. A later one whose key differs just in the case of
        // ASCII letters is a duplicate and is skipped, as is an entry without a key.
        if (key.IsEmpty() || mPortraits.count(FoldKey(key)) != 0)
            continue;
        auto record = std::make_unique<PortraitRecord>();
        const BLWString unit = Attribute(*element, "unit");
        const BLWString big = Attribute(*element, "big");
        const BLWString text = Attribute(*element, "text");
        record->mBigName = big;
        if (!unit.IsEmpty() && units != nullptr)
        {
            const BLWString* folder = nullptr;
            const BLWString* spelling = nullptr;
            // The unit id is sought among personnel, then vehicles, then equipment, and the first
            // hit supplies the folder. The tooltip id is built from the catalogue's spelling of
            // the id, not from the one in the portrait file. Without a hit both stay empty, and
            // the entry can still have a name and a portrait.
            if (const PersonnelUnit* personnel = units->FindPersonnel(unit))
            {
                folder = &personnel->mFolder;
                spelling = &personnel->mId;
            }
            else if (const VehicleUnit* vehicle = units->FindVehicle(unit))
            {
                folder = &vehicle->mFolder;
                spelling = &vehicle->mId;
            }
            else if (const EquipmentUnit* equipment = units->FindEquipment(unit))
            {
                folder = &equipment->mFolder;
                spelling = &equipment->mId;
            }
            if (folder != nullptr)
            {
                record->mUnitFolder = *folder;
                record->mTooltipTextId = BLWString(u"ID_TOOLTIP_") + *spelling;
            }
        }
        // The text attribute overrides the unit: unit "X" alone gives ID_NAME_X, and with text "Y"
        // added the result is ID_NAME_Y.
        if (!text.IsEmpty())
            record->mNameTextId = BLWString(u"ID_NAME_") + text;
        else if (!unit.IsEmpty())
            record->mNameTextId = BLWString(u"ID_NAME_") + unit;

        if (!record->mUnitFolder.IsEmpty())
        {
            // With the folder "mod:u/", an empty big name leads to "mod:u/big.dds" and the big
            // name "02" to "mod:u/big_02.dds". If that file is absent, the big name itself is
            // tried as a complete path. When neither exists the portrait stays empty, but the
            // record is kept for its folder and text ids.
            const BLWString file = big.IsEmpty()
                                       ? record->mUnitFolder + BLWString(u"big.dds")
                                       : record->mUnitFolder + BLWString(u"big_") + big + BLWString(u".dds");
            if (FileExists(file))
                record->mPortrait = file;
            else if (!big.IsEmpty() && FileExists(big))
                record->mPortrait = big;
        }
        else if (FileExists(big))
        {
            record->mPortrait = big;
        }
        mPortraits.emplace(FoldKey(key), std::move(record));
    }
}

const CQorInfos::PortraitRecord* CQorInfos::FindPortrait(const BLWString& key) const
{
    auto found = mPortraits.find(FoldKey(key));
    return found != mPortraits.end() ? found->second.get() : nullptr;
}

// ---- Showing an object

bool CQorInfos::IsBarHidden() const
{
    // Hidden and closed are separate states: this asks whether the dialog is attached and awake,
    // IsOpen asks about the slide. SetInfoObject opens a closed bar but does not open a hidden
    // one.
    return !IsAttached() || IsSleeping();
}

EGenericObject* CQorInfos::GetInfoObject() const
{
    return Lookup(mInfoObjectId);
}

void CQorInfos::SetVisible(UIElement* element, bool visible)
{
    if (element == nullptr)
        return;
    if (visible)
        element->Show();
    else
        element->Hide();
}

void CQorInfos::HideStatus(Panel& panel)
{
    for (UIElement* element :
         {panel.state, panel.dead, panel.transportOn, panel.transportOff, panel.transport, panel.heliOn,
          panel.heliOff, panel.heli, static_cast<UIElement*>(panel.contam)})
        SetVisible(element, false);
}

void CQorInfos::SetBar(UIElement* bar, float height, float bottom, float fraction, float r, float g, float b)
{
    if (bar == nullptr)
        return;
    // Full height and bottom are passed in because the bar's own rectangle holds the last value
    // drawn. With height 40, bottom 60 and fraction 0.25 the bar becomes 10 high with its top at
    // 50, so it grows upwards from a fixed edge.
    const float shown = std::clamp(fraction, 0.0f, 1.0f) * height;
    const UIRenderState& state = bar->GetOwnState();
    bar->SetRect(state.GetLeft(), bottom - shown, state.GetWidth(), shown);
    bar->SetColor(BLColor(r, g, b, 1.0f));
    bar->Show();
}

void CQorInfos::ShowPortrait(UIStaticBitmap* target, const BLWString& file)
{
    if (target == nullptr)
        return;
    target->SetBitmap(file, false);
    target->Show();
}

void CQorInfos::SetInfoObject(EGenericObject* object, bool force)
{
    // An object opens the bar at once, whereas taking the object away arms a close that Update
    // carries out after kCloseDelay. Showing something else within that time keeps the bar from
    // sliding down and up again.
    if (object != nullptr && !IsBarHidden() && !IsOpen())
    {
        ToggleOpen();
        mClosePending = false;
    }
    else if (object == nullptr && !mClosePending && !IsBarHidden() && IsOpen())
    {
        mClosePending = true;
        mCloseCountdown = kCloseDelay;
    }
    // While k7_poll_selinfo is on, Update picks the object from the selection in each frame, so an
    // unforced object is not drawn here. Null and forced calls go through in both modes, provided
    // the bar is open.
    if ((force || object == nullptr || !k7_poll_selinfo.GetBool()) && IsOpen())
        ShowObject(object);
}

void CQorInfos::ShowObject(EGenericObject* object)
{
    // The id is stored even when the bar is hidden, so that Show can draw the object later; the
    // early return skips just the drawing.
    mInfoObjectId = object != nullptr ? object->GetId() : -1;
    if (IsBarHidden())
        return;
    // Everything is cleared first, because ShowVehicle and ShowPerson return early for several
    // kinds of object and would otherwise leave parts of the previous one on screen.
    for (std::array<Seat, kSeatCount>* seats : {&mPassengerSeats, &mTransportSeats})
    {
        for (Seat& seat : *seats)
        {
            SetVisible(seat.button, false);
            SetVisible(seat.bar, false);
        }
    }
    SetVisible(mSelection.portrait, false);
    ClearNameText();
    SetVisible(mInfo.portrait, false);
    ClearDetailText();
    ClearOwnerName();
    HideStatus(mSelection);
    HideStatus(mInfo);
    SetVisible(mVehicleRepair, false);
    SetVisible(mVehicleRepairOn, false);
    SetVisible(mRepair, false);
    SetVisible(FindIn(mEkg, "0"), false);
    SetVisible(FindIn(mEkg, "1"), false);
    mRelatedPersonId = -1;
    mRelatedVehicleId = -1;
    if (object == nullptr)
        return;
    if (EVehicle* vehicle = EActor::AsVehicle(object))
        ShowVehicle(*vehicle);
    else if (EPerson* person = EActor::AsPerson(object))
        ShowPerson(*person);
    else
        return;

    // another player's unit in a network game names its owner
    QOR::Game* game = QOR::Game::GetInstance();
    if (game == nullptr || !IsNetworkGameType(game->GetGameType()) || mNameText.IsEmpty() ||
        object->GetOwner() == game->GetActingPlayerIndex())
        return;
    if (const EPlayerInfo* owner = game->GetPlayerSlot(object->GetOwner()))
        SetOwnerName(owner->GetName());
}

// Sets up the portrait, the name and the number of seat buttons. Seat pictures, tooltips and the
// ids behind the buttons are filled in by UpdateVehicle, which UpdateStatus calls per frame.
void CQorInfos::ShowVehicle(EVehicle& vehicle)
{
    SetVisible(mTransports, true);
    SetVisible(mInfo.root, false);
    if (vehicle.GetEquipment() == nullptr)
        return;
    const PortraitRecord* record = FindPortrait(PrototypeFile(vehicle));
    if (record != nullptr && !record->mPortrait.IsEmpty())
    {
        ShowPortrait(mSelection.portrait, record->mPortrait);
        SetNameText(record->mNameTextId);
    }
    else if (vehicle.IsCivilVehicle())
        ShowPortrait(mSelection.portrait, BLWString(kVehicleDefault));
    if (vehicle.IsCivilVehicle())
        return;
    for (int32_t i = 0; i < kSeatCount; ++i)
    {
        Seat& seat = mPassengerSeats[static_cast<size_t>(i)];
        // The vehicle's seat count and the length of its id list are both limits; going by the
        // count alone could read past the end of the list.
        if (i >= vehicle.GetNumPassengers() || static_cast<size_t>(i) >= vehicle.mSeats.size())
            break;
        SetVisible(seat.button, true);
        if (EPerson* person = LookupPerson(vehicle.mSeats[static_cast<size_t>(i)]))
            SetBar(seat.bar, seat.height, seat.bottom, Fraction(person->mEnergy, person->mMaxEnergy), 0, 1,
                   0);
    }
    for (int32_t j = 0; j < kSeatCount; ++j)
    {
        Seat& seat = mTransportSeats[static_cast<size_t>(j)];
        if (j >= vehicle.GetNumTransported() || static_cast<size_t>(j) >= vehicle.mTransportPlaces.size())
            break;
        SetVisible(seat.button, true);
        if (EPerson* person = LookupPerson(vehicle.mTransportPlaces[static_cast<size_t>(j)]))
        {
            const bool healthy = person->mLifeState < 1;
            SetBar(seat.bar, seat.height, seat.bottom, Fraction(person->mEnergy, person->mMaxEnergy),
                   healthy ? 0.0f : 1.0f, healthy ? 1.0f : 0.0f, 0.0f);
        }
    }
}

// Moves from the person chosen to the one to be shown: first to the person carrying it, then from
// that result to the one named by GetCarrierId. Null comes back when an id on the way no longer
// resolves. ShowPerson and UpdateStatus both go through here, so that portrait and bars belong to
// the same person.
EPerson* CQorInfos::ResolvePerson(EPerson* person)
{
    if (person != nullptr && person->mCarried != 0 && person->mCarrierPersonId != -1)
        person = LookupPerson(person->mCarrierPersonId);
    if (person != nullptr && person->GetCarrierId() != -1)
        person = LookupPerson(person->GetCarrierId());
    return person;
}

void CQorInfos::ShowPerson(EPerson& shown)
{
    EPerson* person = ResolvePerson(&shown);
    if (person == nullptr || person->IsAnimal())
    {
        // With the id dropped, UpdateStatus finds no object and stops the monitor sound, and
        // Update starts the delayed close.
        mInfoObjectId = -1;
        SetVisible(mTransports, false);
        SetVisible(mInfo.root, false);
        return;
    }
    SetVisible(mTransports, false);
    SetVisible(mInfo.root, true);

    const PortraitRecord* record = FindPortrait(PrototypeFile(*person));
    if (record != nullptr && !record->mPortrait.IsEmpty())
    {
        ShowPortrait(mSelection.portrait, record->mPortrait);
        SetNameText(record->mNameTextId);
    }
    else
    {
        const int32_t gender = PrototypeGender(*person);
        // Gender 0 and 2 take the male picture and 1 the female one; with another value the
        // portrait stays hidden.
        if (gender == 0 || gender == 2)
            ShowPortrait(mSelection.portrait, BLWString(kMaleDefault));
        else if (gender == 1)
            ShowPortrait(mSelection.portrait, BLWString(kFemaleDefault));
    }
    if (!person->IsSquad())
        return;

    // what the rescuer is busy with
    const bool ecg = person->mCarriedPersonId == -1 && person->HasPatient();
    // A carried person takes precedence over a patient, and the monitor curve belongs to a patient
    // alone. UpdateStatus works out the same two ids in each frame and redraws when they differ
    // from those stored here, so both places must choose alike; otherwise the bar would be rebuilt
    // constantly.
    mRelatedPersonId = person->mCarriedPersonId != -1 ? person->mCarriedPersonId : person->GetPatient();
    mRelatedVehicleId = person->mLinkedVehicleId;
    if (mRelatedPersonId != -1)
    {
        EPerson* related = LookupPerson(mRelatedPersonId);
        if (related == nullptr)
            return;
        const PortraitRecord* relatedRecord = FindPortrait(PrototypeFile(*related));
        BLWString picture = relatedRecord != nullptr ? relatedRecord->mPortrait : BLWString();
        if (picture.IsEmpty())
        {
            const int32_t gender = PrototypeGender(*related);
            picture = gender == 1   ? BLWString(kFemaleDefault)
                      : gender == 3 ? BLWString()
                                    : BLWString(kMaleDefault);
        }
        if (!picture.IsEmpty())
        {
            ShowPortrait(mInfo.portrait, picture);
            if (related->mClassified == 0)
                SetDetailText(BLWString(u"ID_NOT_CLASSIFIED"));
            else if (relatedRecord != nullptr)
                SetDetailText(relatedRecord->mNameTextId);
        }
        if (related->mClassified != 0)
            SetVisible(mInfo.state, true);
        if (ecg)
        {
            SetVisible(mEkg, true);
            SetVisible(FindIn(mEkg, related->mLife > 0.0f ? "1" : "0"), true);
        }
        return;
    }
    if (mRelatedVehicleId == -1)
    {
        // With neither a person nor a vehicle to show, the panel displays the equipment held. Its
        // portrait sits in the same table, under the key text instead of a prototype file.
        const PortraitRecord* equipment = FindPortrait(BLWString(EquipmentKey(person->GetEquipment())));
        if (equipment != nullptr && !equipment->mPortrait.IsEmpty())
        {
            ShowPortrait(mInfo.portrait, equipment->mPortrait);
            SetDetailText(equipment->mNameTextId);
        }
        return;
    }
    if (EGenericObject* vehicle = Lookup(mRelatedVehicleId))
    {
        const PortraitRecord* vehicleRecord = FindPortrait(PrototypeFile(*vehicle));
        if (vehicleRecord != nullptr && !vehicleRecord->mPortrait.IsEmpty())
        {
            ShowPortrait(mInfo.portrait, vehicleRecord->mPortrait);
            SetDetailText(vehicleRecord->mNameTextId);
        }
    }
    SetVisible(mInfo.state, true);
}

// ---- The per-frame status

void CQorInfos::UpdatePersonBar(EPerson& person, Panel& panel, bool dogException)
{
    const bool open = IsOpen();
    const int32_t life = person.mLifeState;
    const bool treated = person.mUnderTreatment != 0;
    SetVisible(panel.dead, false);
    // In the dead state, or in state 2 without treatment, the bar is full and black whatever the
    // life value. The dead sign itself appears just for the dead state, untreated, with the bar
    // open.
    if (life == kPersonDead || (life == 2 && !treated))
    {
        SetBar(panel.state, panel.stateHeight, panel.stateBottom, 1.0f, 0, 0, 0);
        SetVisible(panel.dead, open && life == kPersonDead && !treated);
        return;
    }
    if (life == kPersonHealthy)
    {
        SetBar(panel.state, panel.stateHeight, panel.stateBottom, Fraction(person.mEnergy, person.mMaxEnergy),
               0, 1, 0);
        return;
    }
    // Injured people are measured by GetLifeFraction, healthy ones by energy. State 1 colours the
    // bar red (1, 0, 0), another state that gets this far orange (1, 0.5, 0).
    SetBar(panel.state, panel.stateHeight, panel.stateBottom, person.GetLifeFraction(), 1.0f,
           life == 1 ? 0.0f : 0.5f, 0.0f);
    const bool dog = dogException && person.IsRescueDog();
    if (dog || !open)
    {
        SetVisible(panel.transportOn, false);
        SetVisible(panel.transportOff, false);
        SetVisible(panel.transport, false);
        if (dog)
        {
            SetVisible(panel.heliOn, false);
            SetVisible(panel.heliOff, false);
            SetVisible(panel.heli, false);
        }
        return;
    }
    // Fit for transport means not contaminated and with a share of life, not energy, of at least
    // kTransportableShare. One of the two icons shows the answer and the tooltip puts it into
    // words.
    const bool transportable =
        !person.IsContaminated() && Fraction(person.mLife, person.mMaxLife) >= kTransportableShare;
    SetVisible(panel.transportOn, transportable);
    SetVisible(panel.transportOff, !transportable);
    SetVisible(panel.transport, true);
    if (panel.transport != nullptr && panel.transport->AsSelectable() != nullptr)
        panel.transport->AsSelectable()->SetTooltip(
            BLWString(transportable ? u"ID_TOOLTIP_TRANSPRTW" : u"ID_TOOLTIP_NO_TRANSPRTW"));
}

void CQorInfos::UpdateContamination(const EPerson& person, Panel& panel)
{
    if (panel.contam == nullptr)
        return;
    if (!person.IsContaminated())
    {
        panel.contam->Hide();
        panel.contamFile = BLWString();
        return;
    }
    // One icon serves the different kinds of contamination. It sits at x 10, or at 70 when
    // panel.heli is awake and needs the room.
    const bool besideHeli = panel.heli != nullptr && !panel.heli->IsSleeping();
    panel.contam->SetPosX(besideHeli ? kContamXBesideHeli : kContamX, false, true);
    // With several kinds at once the first match wins: atomic, then biological, with chemical as
    // the remaining case.
    const char* file = person.mContaminated[kContaminationAtomic] != 0 ? "mod:Textures/contam_atomic.dds"
                       : person.mContaminated[kContaminationBiological] != 0
                           ? "mod:Textures/contam_biologic.dds"
                           : "mod:Textures/contam_chemical.dds";
    panel.contamFile = BLWString(file);
    panel.contam->SetBitmap(panel.contamFile, false);
    panel.contam->Show();
}

void CQorInfos::UpdateStatus()
{
    EGenericObject* object = GetInfoObject();
    if (object == nullptr)
    {
        StopEcgSound();
        return;
    }
    if (EPerson* shown = EActor::AsPerson(object))
    {
        EPerson* person = ResolvePerson(shown);
        // the monitor plays only while a rescuer's patient is shown
        if (person == nullptr || !person->IsSquad() || person->mClassified == 0)
            StopEcgSound();
        if (person == nullptr)
            return;
        if (person->mClassified == 0 && person->mLifeState >= 1 && !person->IsSquad())
            SetDetailText(BLWString(u"ID_VICTIM_UNKNOWN"));
        // For an unclassified person neither the life bar nor the contamination icon is refreshed,
        // so both remain hidden after ShowObject's clearing.
        if (person->mClassified == 0)
            return;
        UpdatePersonBar(*person, mSelection, true);
        UpdateContamination(*person, mSelection);

        if (!person->IsSquad())
            return;
        const int32_t related =
            person->mCarriedPersonId != -1 ? person->mCarriedPersonId : person->GetPatient();
        const int32_t vehicle = person->mLinkedVehicleId;
        SetVisible(mRepair, Lookup(vehicle) != nullptr);
        // The rescuer has turned to another person or vehicle. An unforced SetInfoObject does not
        // draw while polling is on, hence the direct ShowObject call; it stores the new ids and so
        // ends the difference.
        if (related != mRelatedPersonId || vehicle != mRelatedVehicleId)
        {
            SetInfoObject(object, false);
            if (IsOpen())
                ShowObject(object);
        }
        const bool ecg = person->mCarriedPersonId == -1 && person->HasPatient();
        if (!ecg)
            mEcgA = mEcgB = kEcgStart;
        EPerson* patient = ecg ? LookupPerson(related) : nullptr;
        if (patient != nullptr)
            UpdateEcg(*patient);
        else
            StopEcgSound();
        if (EPerson* r = LookupPerson(related))
        {
            if (r->mClassified != 0 && r->mLifeState == kPersonDead)
                UpdatePersonBar(*r, mInfo, false);
            else if (r->mClassified != 0 && r->mLifeState >= 1)
                UpdatePersonBar(*r, mInfo, false);
            else
                SetBar(mInfo.state, mInfo.stateHeight, mInfo.stateBottom, Fraction(r->mEnergy, r->mMaxEnergy),
                       0, 1, 0);
            UpdateContamination(*r, mInfo);
        }
        else if (EVehicle* v = EActor::AsVehicle(Lookup(vehicle)))
        {
            SetBar(mInfo.state, mInfo.stateHeight, mInfo.stateBottom, Fraction(v->mEnergy, v->mMaxEnergy), 0,
                   1, 0);
        }
        return;
    }
    StopEcgSound();
    if (EVehicle* vehicle = EActor::AsVehicle(object))
        UpdateVehicle(*vehicle);
}

void CQorInfos::StopEcgSound()
{
    // Handle 0 means that no sample is held, so a repeated call does nothing more. Clearing the
    // handle and the cut mark lets UpdateEcg start a new sample.
    if (mEcgSound != 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSampleLocal(mEcgSound);
    }
    mEcgSound = 0;
    mEcgCut = false;
}

void CQorInfos::UpdateEcg(const EPerson& patient)
{
    SetVisible(mEkg, true);
    const ICoreTime* time = GetCoreTimeSource();
    const double now = time != nullptr ? time->GetCoreTime() : 0.0;
    const float dt = time != nullptr ? time->GetFrameDelta() : 0.0f;
    const bool beating = patient.mLife > 0.0f;

    // the sample of the state loops for a while, is then cut and is not
    // started again while the state lasts
    EGameSound* sound = EGameSound::GetInstance();
    // A change between beating and flat stops the old sample and, with the handle now 0, starts
    // the other one further down in the same call. Passing kEcgSampleSeconds stops the sound but
    // keeps the handle: a handle other than 0 is what prevents a restart until the state changes
    // or StopEcgSound is called from outside.
    if (mEcgSound != 0 && mEcgHeartbeat != beating)
        StopEcgSound();
    else if (mEcgSound != 0 && !mEcgCut && now - mEcgStartTime > kEcgSampleSeconds)
    {
        if (sound != nullptr)
            sound->StopSampleLocal(mEcgSound);
        mEcgCut = true;
    }
    if (mEcgSound == 0 && sound != nullptr)
    {
        mEcgSound = sound->PlaySample2DLocal(BLWString(beating ? u"mod:Audio/FX/misc/72_ecg_heartbeat.wav"
                                                               : u"mod:Audio/FX/misc/73_ecg_flatline.wav"),
                                             true);
        mEcgHeartbeat = beating;
        mEcgCut = false;
        mEcgStartTime = now;
    }

    mEcgA -= kEcgSpeed * dt;
    mEcgB -= kEcgSpeed * dt;
    UIElement* curve0 = FindIn(mEkg, "0");
    UIElement* curve1 = FindIn(mEkg, "1");
    auto place = [](UIElement* curve, float x, bool shown)
    {
        if (curve == nullptr)
            return;
        curve->SetRect(x, 0.0f, kEcgCurveWidth, kEcgCurveHeight);
        SetVisible(curve, shown);
    };
    if (!beating)
    {
        // The flat line is drawn with curve "0" alone, placed by mEcgB. The loop adds whole steps
        // until the position is back at kEcgStart or above; a single addition would not be enough
        // after a frame so long that the curve moved more than one step.
        mEcgA = -kEcgStep;
        while (mEcgB < kEcgStart)
            mEcgB += kEcgStep;
        place(curve0, mEcgB + kEcgCurveWidth, true);
        SetVisible(curve1, false);
        return;
    }
    while (mEcgA < kEcgStart)
        mEcgA += kEcgStep;
    const bool open = IsOpen();
    const float x0 = mEcgA;
    const float x1 = mEcgA + kEcgCurveWidth;
    // The two curves lie end to end, the second one curve width to the right of the first, so the
    // trace continues across the seam. A curve is shown while part of it lies between 0 and 102.4,
    // and is moved even when hidden.
    place(curve0, x0, open && x0 > -kEcgCurveWidth && x0 < 102.4f);
    place(curve1, x1, open && x1 > -kEcgCurveWidth && x1 < 102.4f);
}

void CQorInfos::SetUnitSeatImages(UIGeneralButton& button, const BLWString& folder)
{
    // The folder must end in a slash, as the file names are appended directly: "base:gui/Infobar/"
    // gives "base:gui/Infobar/icon_infobar_on.dds" for the normal state.
    button.SetStateImage(folder + BLWString(u"icon_infobar_on.dds"), kUIStateNormal);
    button.SetStateImage(folder + BLWString(u"icon_infobar_ov.dds"), kUIStateHighlighted);
    button.SetStateImage(folder + BLWString(u"icon_infobar_cl.dds"), kUIStatePressed);
}

void CQorInfos::SetGenericSeatImages(UIGeneralButton& button, const EPerson& person)
{
    // an injured person, a placeholder or a dog cannot be let out: one look
    // for every state
    if (person.mLifeState > 0 || person.IsDummy() || person.IsRescueDog())
        button.SetImageAllStates(BLWString(u"base:gui/Infobar/icon_infobar_on.dds"));
    else
        SetUnitSeatImages(button, BLWString(u"base:gui/Infobar/"));
}

void CQorInfos::UpdateVehicle(EVehicle& vehicle)
{
    const float energy = vehicle.mEnergy;
    const float maximum = vehicle.mMaxEnergy;
    // Repair is offered from a tenth of the maximum up to just below it: with a maximum of 500 the
    // icons show at energy 60, but not at 40 or 500.
    const bool repair = energy < maximum && energy >= 0.1f * maximum;
    SetVisible(mVehicleRepairOn, repair);
    SetVisible(mVehicleRepair, repair);
    if (vehicle.IsCivilVehicle())
    {
        // A working civil vehicle has a green energy bar. Once it is defect or down to a tenth of
        // its energy, the bar turns red and measures the fire instead: intensity 4 gives (10 - 4)
        // / 10 = 0.6, and 10 or more empties it. The seats of civil vehicles are not shown, so the
        // method ends here.
        if (!vehicle.IsDefect() && energy > 0.1f * maximum)
            SetBar(mSelection.state, mSelection.stateHeight, mSelection.stateBottom,
                   Fraction(energy, maximum), 0, 1, 0);
        else
            SetBar(mSelection.state, mSelection.stateHeight, mSelection.stateBottom,
                   std::clamp((10.0f - vehicle.mFireIntensity) / 10.0f, 0.0f, 1.0f), 1, 0, 0);
        return;
    }
    SetBar(mSelection.state, mSelection.stateHeight, mSelection.stateBottom, Fraction(energy, maximum), 0, 1,
           0);

    for (int32_t i = 0; i < kSeatCount; ++i)
    {
        Seat& seat = mPassengerSeats[static_cast<size_t>(i)];
        SetVisible(seat.button, false);
        SetVisible(seat.bar, false);
        const bool present = i < vehicle.GetNumPassengers() && static_cast<size_t>(i) < vehicle.mSeats.size();
        // HandleSeatClick reads this id to learn who is behind the button, so it must follow the
        // vehicle in each frame; -1 marks a place the vehicle does not have.
        seat.objectId = present ? vehicle.mSeats[static_cast<size_t>(i)] : -1;
        if (!present || seat.button == nullptr)
            continue;
        seat.button->SetTooltip(BLWString());
        EPerson* person = LookupPerson(seat.objectId);
        if (person == nullptr)
        {
            // A seat that exists but has nobody in it keeps a button with the empty picture, while
            // a seat beyond the vehicle's count shows nothing.
            seat.button->SetImageAllStates(BLWString(u"base:gui/Infobar/infoscreen_infobar_leer.dds"));
            seat.button->Show();
            continue;
        }
        const PortraitRecord* record = FindPortrait(PrototypeFile(*person));
        if (record != nullptr && !record->mUnitFolder.IsEmpty())
            SetUnitSeatImages(*seat.button, record->mUnitFolder);
        else
            SetGenericSeatImages(*seat.button, *person);
        if (record != nullptr && !record->mTooltipTextId.IsEmpty())
            seat.button->SetTooltip(record->mTooltipTextId);
        seat.button->Show();
        SetBar(seat.bar, seat.height, seat.bottom, Fraction(person->mEnergy, person->mMaxEnergy), 0, 1, 0);
    }
    for (int32_t j = 0; j < kSeatCount; ++j)
    {
        Seat& seat = mTransportSeats[static_cast<size_t>(j)];
        SetVisible(seat.button, false);
        SetVisible(seat.bar, false);
        const bool present =
            j < vehicle.GetNumTransported() && static_cast<size_t>(j) < vehicle.mTransportPlaces.size();
        seat.objectId = present ? vehicle.mTransportPlaces[static_cast<size_t>(j)] : -1;
        if (!present || seat.button == nullptr)
            continue;
        seat.button->SetTooltip(BLWString());
        EPerson* person = LookupPerson(seat.objectId);
        if (person == nullptr)
        {
            seat.button->SetImageAllStates(BLWString(u"base:gui/Infobar/infoscreen_infobar_leer.dds"));
            seat.button->Show();
            continue;
        }
        const PortraitRecord* record = FindPortrait(PrototypeFile(*person));
        // The dog is tested before the portrait record because it has its own icon in a transport
        // place. One picture covers all states, as HandleSeatClick does not let it out from there.
        if (person->IsRescueDog())
            seat.button->SetImageAllStates(BLWString(kDogSeatIcon));
        else if (record != nullptr && !record->mBigName.IsEmpty())
        {
            const UnitCatalogue* units = UnitCatalogue::GetInstance();
            // A record with a big name leads to the unit's own pictures only if the catalogue
            // lists the person's prototype as personnel; otherwise the general set is used. The
            // injured and dummies get one picture for all states, so the button does not react to
            // the mouse where a click would be refused.
            if (units == nullptr || units->FindPersonnelByPrototype(PrototypeFile(*person)) == nullptr)
                SetUnitSeatImages(*seat.button, BLWString(u"base:gui/Infobar/"));
            else if (person->mLifeState > 0 || person->IsDummy())
                seat.button->SetImageAllStates(record->mUnitFolder + BLWString(u"icon_infobar_on.dds"));
            else
                SetUnitSeatImages(*seat.button, record->mUnitFolder);
        }
        else
            SetGenericSeatImages(*seat.button, *person);
        if (record != nullptr && !record->mTooltipTextId.IsEmpty())
            seat.button->SetTooltip(record->mTooltipTextId);
        seat.button->Show();
        // An unclassified person gets an empty bar, so the button does not give away the
        // condition. Otherwise the bar is green by energy for the healthy and red by life for the
        // injured.
        if (person->mClassified == 0)
            SetBar(seat.bar, seat.height, seat.bottom, 0.0f, 0, 0, 0);
        else if (person->mLifeState < 1)
            SetBar(seat.bar, seat.height, seat.bottom, Fraction(person->mEnergy, person->mMaxEnergy), 0, 1,
                   0);
        else
            SetBar(seat.bar, seat.height, seat.bottom, person->GetLifeFraction(), 1, 0, 0);
    }
}

// ---- The info line

void CQorInfos::SetLinePart(BLWString& part, const BLWString& value)
{
    if (part.EqualsNoCase(value))
        return;
    part = value;
    UpdateInfoLine();
}

void CQorInfos::UpdateInfoLine()
{
    if (mInfoText == nullptr)
        return;
    // the text ids become their texts through a scratch id lookup
    auto lookUp = [this](const BLWString& id)
    {
        // Each lookup overwrites the text of the visible element, so the parts have to be
        // collected before the finished line is set at the end.
        mInfoText->SetTextId(id);
        return mInfoText->GetText();
    };
    // The parts come in the order name, owner, command, detail: name N, owner P and detail D give
    // "N (P) - D". The owner is plain text and is not looked up as a text id.
    BLWString text = mNameText.IsEmpty() ? BLWString() : lookUp(mNameText);
    if (!mOwnerName.IsEmpty())
        text = text + BLWString(u" (") + mOwnerName + BLWString(u")");
    for (const BLWString* part : {&mCommandText, &mDetailText})
    {
        if (part->IsEmpty())
            continue;
        if (!text.IsEmpty())
            text = text + BLWString(u" - ");
        text = text + lookUp(*part);
    }
    if (text.IsEmpty())
    {
        mInfoText->SetText(text);
        mInfoText->Hide();
        return;
    }
    mInfoText->SetText(text);
    mInfoText->Show();

    const float overflow = mInfoText->GetTextWidth() -
                           (mInfoBoxOuter != nullptr ? mInfoBoxOuter->GetWidth() : mInfoText->GetWidth());
    if (overflow > 0.0f)
    {
        // A text 300 wide in a box of 250 overflows by 50; the added 10 lets the scroll run to
        // -60, so the end of the text clears the edge. A scroll already under way goes on, since
        // position and mode are set here only when starting from mode 0.
        mOverflow = overflow + 10.0f;
        if (mScrollMode == 0)
        {
            mScrollX = 0.0f;
            mScrollMode = 1;
        }
    }
    else
    {
        mScrollMode = 0;
        mScrollX = 0.0f;
    }
    const ICoreTime* time = GetCoreTimeSource();
    const float dt = time != nullptr ? time->GetFrameDelta() : 0.0f;
    // Mode 1 moves the box left until it passes -mOverflow, mode 2 moves it right until it passes
    // 10, and then mode 1 takes over again. In mode 0 the box rests at 0.
    if (mScrollMode == 1)
    {
        mScrollX -= kScrollSpeed * dt;
        if (mScrollX < -mOverflow)
            mScrollMode = 2;
    }
    else if (mScrollMode == 2)
    {
        mScrollX += kScrollSpeed * dt;
        if (mScrollX > 10.0f)
            mScrollMode = 1;
    }
    if (mInfoBox != nullptr)
        mInfoBox->SetPosX(mScrollX, false, true);
}

// ---- Frames and events

void CQorInfos::ToggleOpen()
{
    if (IsOpen())
    {
        SlideOut();
        SetVisible(mClose, false);
        SetVisible(mOpen, true);
    }
    else
    {
        SlideIn(0.0f);
        SetVisible(mOpen, false);
        SetVisible(mClose, true);
    }
}

void CQorInfos::Update()
{
    QOR::Game* game = QOR::Game::GetInstance();
    const EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    const bool open = IsOpen();
    EGenericObject* shown = GetInfoObject();
    if (mission != nullptr && !mission->IsCutsceneMode())
    {
        if (mClosePending)
        {
            // The bar was closed by other means, so the wait is dropped; left armed, it would
            // carry over to a later opening.
            if (!open)
            {
                mClosePending = false;
                mCloseCountdown = kCloseDelay;
            }
            else if (shown == nullptr)
            {
                const ICoreTime* time = GetCoreTimeSource();
                // Time is taken off only while no object is shown, so an object that arrives in
                // time holds the close back.
                mCloseCountdown -= time != nullptr ? time->GetMeanFrameDelta() : 0.0f;
                if (mCloseCountdown < 0.0f)
                {
                    ToggleOpen();
                    mClosePending = false;
                    mCloseCountdown = kCloseDelay;
                }
            }
        }
        else if (open && shown == nullptr)
        {
            mClosePending = true;
            mCloseCountdown = kCloseDelay;
        }
    }

    EScene* scene = EScene::GetInstance();
    if (k7_poll_selinfo.GetBool())
    {
        // Stays null, and so clears the panel, when the bar is closed, nothing is selected or the
        // selection is mixed. Three selected people sharing one prototype show the first of them;
        // two people and a vehicle show nothing.
        EGenericObject* first = nullptr;
        if (IsOpen() && scene != nullptr && !scene->GetSelection().empty())
        {
            const EScene::Selection& selection = scene->GetSelection();
            EGenericObject* candidate = selection.front();
            const bool unit =
                EActor::AsPerson(candidate) != nullptr || EActor::AsVehicle(candidate) != nullptr;
            const EPrototype* prototype = candidate->GetPrototype();
            const bool shared =
                std::all_of(selection.begin(), selection.end(),
                            [&](const EGenericObject* other) { return other->GetPrototype() == prototype; });
            if (unit && prototype != nullptr && shared)
                first = candidate;
        }
        ShowObject(first);
    }
    if (mHelp != nullptr && mHelp->AsSelectable() != nullptr)
    {
        // While polling, the help concerns the object in the bar; otherwise exactly one object has
        // to be selected.
        EGenericObject* subject = nullptr;
        if (k7_poll_selinfo.GetBool())
            subject = GetInfoObject();
        else if (scene != nullptr && scene->GetSelection().size() == 1)
            subject = scene->GetSelection().front();
        if (!CutsceneRuns() && subject != nullptr && subject->IsCommandable())
            mHelp->AsSelectable()->Enable();
        else
            mHelp->AsSelectable()->Disable();
    }
    // Has to follow ShowObject, which hides the bars and seats: this call fills them again within
    // the same frame.
    UpdateStatus();
    CQorSlidingDialog::Update();
}

void CQorInfos::Show()
{
    // The base call comes first, since ShowObject merely stores the id while the bar counts as
    // hidden.
    CQorSlidingDialog::Show();
    ShowObject(GetInfoObject());
}

bool CQorInfos::OnEvent(const UIEvent& event)
{
    // the command bar's buttons live in this layout: their clicks are the
    // command bar's
    if (CQorActions* bar = CQorActions::GetInstance(); bar != nullptr && bar->HasButton(event.GetSource()))
    {
        if (bar->OnEvent(event))
            return true;
    }
    if (event.GetType() != kUIEventRelease)
        return CQorSlidingDialog::OnEvent(event);
    UIBase* source = event.GetSource();
    if (source != nullptr && (source == mOpen || source == mClose))
    {
        ToggleOpen();
        return true;
    }
    // the help describes the first selected object; the click goes on
    if (source != nullptr && source == mHelp)
    {
        if (HelptextWindow* help = HelptextWindow::GetInstance())
            help->ShowHelp(nullptr, false);
    }
    if (HandleSeatClick(event))
        return true;
    return CQorSlidingDialog::OnEvent(event);
}

// Lets the person behind a clicked seat out of the vehicle shown. False means that the event was
// not a seat click and may be handled elsewhere. True means it was one, even when a rule below
// keeps the person in, so a refused click does not go on to the base class.
bool CQorInfos::HandleSeatClick(const UIEvent& event)
{
    EVehicle* vehicle = EActor::AsVehicle(GetInfoObject());
    if (vehicle == nullptr || event.GetSource() == nullptr)
        return false;
    bool transport = false;
    const Seat* clicked = nullptr;
    for (const Seat& seat : mPassengerSeats)
        if (seat.button != nullptr && seat.button == event.GetSource())
            clicked = &seat;
    for (const Seat& seat : mTransportSeats)
    {
        if (seat.button != nullptr && seat.button == event.GetSource())
        {
            clicked = &seat;
            transport = true;
        }
    }
    if (clicked == nullptr)
        return false;

    EPerson* person = LookupPerson(clicked->objectId);
    const int32_t type = vehicle->GetFunctionType();
    const bool diver = !transport && person != nullptr && person->CanDive();
    // Vehicles that keep their people in: the boat without a waiting point, except for a diver in
    // a passenger seat; flying types until they have landed; and types 25, 26 and 300 in all
    // cases.
    if ((type == kFunctionBoat && vehicle->mWaitingPoint == nullptr && !diver) ||
        (IsFlyingType(type) && !vehicle->mLanded) || type == 25 || type == 26 || type == 300)
        return true;
    if (person == nullptr || person->IsDummy())
        return true;
    if (transport && (person->mLifeState > 0 || person->IsRescueDog() || person->IsGangster()))
        return true;

    QOR::Game* game = QOR::Game::GetInstance();
    const int32_t localPlayer = game != nullptr ? game->GetLocalPlayerIndex() : 0;
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
    {
        // In a network game ownership decides. For a transport place the container holding the
        // person must belong to the local player; for a passenger seat owning either the person or
        // the vehicle is enough.
        const EGenericObject* holder = transport ? Lookup(person->mContainerId) : vehicle;
        const bool own = transport ? holder != nullptr && holder->GetOwner() == localPlayer
                                   : person->GetOwner() == localPlayer || vehicle->GetOwner() == localPlayer;
        if (!own)
            return true;
    }
    // If RequestLeaveCar takes charge of the click, no action is queued here, so the person does
    // not get a second order.
    if (RequestLeaveCar(person, transport ? kTransportWait : -1.0f))
        return true;
    if (!transport && CutsceneRuns())
        return true;

    const EAction* head = person->GetCurrentAction();
    // A person driven by physics or busy with an action that cannot be interrupted gets no order
    // to leave.
    if (!person->mPhysicsDriven && (head == nullptr || head->IsInterruptible()))
        person->PushAction<EActionLeaveCar>(kAbortAllAndAppend, static_cast<EGenericObject*>(vehicle));
    if (transport)
        person->PushAction<EActionWait>(0, kTransportWait);
    SetInfoObject(vehicle, false);
    return true;
}

// Follows a path of ids, each searched below the element found before: "dlg/info/ekg" goes from
// dlg to info and from there to ekg. This tells apart elements that share an id, such as the
// "selstate" bars of the two panels. A missing step ends the search with null.
UIElement* CQorInfos::FindElement(const std::string& path) const
{
    UIElement* element = const_cast<CQorInfos*>(this);
    size_t start = 0;
    while (element != nullptr && start <= path.size())
    {
        const size_t end = path.find('/', start);
        const std::string id = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        element = FindIn(element, id.c_str());
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return element;
}

// ---- The game's hooks

void CQorInfos::InstallHooks()
{
    // The hooks ask GetInstance when they are called and hold no bar themselves. They can
    // therefore be installed before a bar exists and can outlive it, and each one handles the case
    // of no bar.
    ObjectHooks& objects = GetObjectHooks();
    objects.getInfoObject = []() -> EGenericObject*
    { return GetInstance() != nullptr ? GetInstance()->GetInfoObject() : nullptr; };
    objects.setInfoObject = [](EGenericObject* object, bool refresh)
    {
        if (CQorInfos* bar = GetInstance())
            bar->SetInfoObject(object, refresh);
    };
    objects.releaseObject = [](EGenericObject* object)
    {
        CQorInfos* bar = GetInstance();
        // The forced call clears an open bar at once, so the portrait and seats of a released
        // object do not stay on screen until the delayed close.
        if (bar != nullptr && object != nullptr && bar->mInfoObjectId == object->GetId())
            bar->SetInfoObject(nullptr, true);
    };
    GetClickHooks().showInInfoBar = [](EGenericObject* object)
    {
        if (CQorInfos* bar = GetInstance())
            bar->SetInfoObject(object, true);
    };
    auto close = []
    {
        if (CQorInfos* bar = GetInstance())
            bar->SetInfoObject(nullptr, true);
    };
    GetSessionHooks().closeInfoBar = close;
    GetGameHooks().closeInfoBar = close;
    SaveGameHooks& save = GetSaveGameHooks();
    save.showInfoObject = [](EGenericObject* object)
    {
        if (CQorInfos* bar = GetInstance())
            bar->SetInfoObject(object, true);
    };
    // The save game keeps whether the bar is open; without a bar a closed
    // one is written and a read flag dropped.
    save.infoBar.write = [](EArchive* archive)
    {
        if (CQorInfos* bar = GetInstance())
            return bar->SaveOpenState(archive);
        return archive != nullptr && archive->WriteBool(false) > 0;
    };
    save.infoBar.read = [](EArchive* archive)
    {
        CQorInfos* bar = GetInstance();
        if (bar == nullptr)
        {
            bool open = false;
            return archive != nullptr && archive->ReadBool(&open) > 0;
        }
        // LoadOpenState does not go through ToggleOpen, which is why the two buttons are set by
        // hand afterwards. After a failed read they are left as they were.
        if (!bar->LoadOpenState(archive))
            return false;
        // the open and close buttons follow the state read
        SetVisible(bar->mOpen, !bar->IsOpen());
        SetVisible(bar->mClose, bar->IsOpen());
        return true;
    };
    // The modification's tables read again: the portraits are its share.
    GetSessionHooks().reloadModTables = []
    {
        if (CQorInfos* bar = GetInstance())
            bar->LoadPortraits(kPortraitFile);
    };
}

void CQorInfos::RemoveHooks()
{
    // Takes back each hook that InstallHooks sets, so a hook added there needs its line here too.
    ObjectHooks& objects = GetObjectHooks();
    objects.getInfoObject = nullptr;
    objects.setInfoObject = nullptr;
    objects.releaseObject = nullptr;
    GetClickHooks().showInInfoBar = nullptr;
    GetSessionHooks().closeInfoBar = nullptr;
    GetGameHooks().closeInfoBar = nullptr;
    SaveGameHooks& save = GetSaveGameHooks();
    save.showInfoObject = nullptr;
    save.infoBar = SceneArchivePart();
    GetSessionHooks().reloadModTables = nullptr;
}

bool CQorInfos::HooksInstalled()
{
    // Two hooks stand for the whole group, as InstallHooks and RemoveHooks set and clear them
    // together.
    return GetObjectHooks().getInfoObject && GetSaveGameHooks().infoBar.IsInstalled();
}
