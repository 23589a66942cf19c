/*
 * Runs the order dialog for one vehicle type. ShowVehicleUnit fills a shared record from the
 * catalogue unit, opens the dialog, seats the default crew and works out the prices; clicks on
 * crew buttons then go through AddCrew and RemoveCrew, and PlaceOrder turns record, count and
 * seats into orders on the game's stack. Seats hold indexes into the record's crew types, so the
 * record must be filled before seats or prices are used. The freeplay layout adds crew prices that
 * grow with the number of persons, limits by owned vehicles, and buying and selling.
 */
#include "gui/hud/VehicleInfo.h"

#include "game/controller/EOrder.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/Game.h"
#include "game/controller/OrderStackWorld.h"
#include "game/controller/UnitCatalogue.h"
#include "game/freeplay/EFreeplay.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototypeManager.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/BLSystemUtils.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSettings.h"
#include "gui/hud/HelptextWindow.h"
#include "gui/hud/QorActions.h"
#include "gui/hud/QorBaseWindow.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorNavigator.h"
#include "gui/hud/QorVehicleList.h"
#include "gui/hud/VehicleBrowser.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIStaticText.h"

#include <cmath>
#include <cstdlib>

namespace
{

constexpr const char* kLayout = "base:gui/VehicleBrowser/VehicleInfo.xml";
constexpr const char16_t* kEmptySeat = u"base:gui/Infobar/infoscreen_ico_leer.dds";
constexpr const char16_t* kBlockedSeat = u"base:gui/Infobar/infoscreen_ico_blocked.dds";
constexpr const char16_t* kBigFireEngine = u"mod:Prototypes/Vehicles/Fire Department/lf.k7p";

// The dialog of the moment, set by the constructor and cleared by the destructor; it does not own
// the object.
VehicleInfo* g_info = nullptr;

UIElement* Find(UIElement* root, const char* id)
{
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? found->AsElement() : nullptr;
}

template <typename T>
T* FindAs(UIElement* root, const char* id)
{
    return dynamic_cast<T*>(Find(root, id));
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

void SetEnabled(UIGeneralButton* button, bool enabled)
{
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void SetText(UIStaticText* text, const BLWString& value)
{
    if (text != nullptr)
        text->SetText(value);
}

BLWString Money(int32_t amount)
{
    return FormatNumber(amount, true);
}

QOR::Game* RunningGame()
{
    return QOR::Game::GetInstance();
}

EMission* RunningMission()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetMission() : nullptr;
}

int32_t MissionMoney()
{
    const EMission* mission = RunningMission();
    return mission != nullptr ? mission->GetBudget() : 0;
}

bool InNetworkGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

// Whether the controller lets orders be placed now.
bool CanOrderNow()
{
    return RunningGame() != nullptr;
}

const FreeplayParameters* Parameters()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? &freeplay->GetParameters() : nullptr;
}

// An empty prototype matches nothing, so a crew type without one is not counted against objects
// that have no prototype file.
bool SamePrototype(const EGenericObject& object, const BLWString& prototype)
{
    return !prototype.IsEmpty() && object.GetPrototypeFileA().ToWide().EqualsNoCase(prototype);
}

// Walks the whole actor map on each call. CrewPrice reaches it for each seat in the freeplay
// layout, and Update does so while the dialog is open, so extra work in the loop is multiplied.
int32_t CountPersonsOf(const BLWString& prototype)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || prototype.IsEmpty())
        return 0;
    int32_t count = 0;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* person = dynamic_cast<const EPerson*>(node->mValue);
        if (person != nullptr && SamePrototype(*person, prototype))
            ++count;
    }
    return count;
}

// Vehicles of the prototype in the scene that are no wreck and above 10 %
// of their energy.
int32_t CountUsableVehiclesOf(const BLWString& prototype)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr || prototype.IsEmpty())
        return 0;
    int32_t count = 0;
    const EScene::ActorMap& actors = scene->GetActors();
    for (const auto* node = actors.First(); node != nullptr; node = actors.Next(node))
    {
        const auto* vehicle = dynamic_cast<const EVehicle*>(node->mValue);
        // The limit itself does not count: with a maximum energy of 200 a vehicle needs more than
        // 20, and one at exactly 20 is left out.
        if (vehicle != nullptr && SamePrototype(*vehicle, prototype) && vehicle->mDestroyed == 0 &&
            vehicle->mEnergy > 0.1f * vehicle->mMaxEnergy)
            ++count;
    }
    return count;
}

BLWString Localized(const char16_t* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

const CQorInfos::PortraitRecord* Portrait(const BLWString& prototype)
{
    const CQorInfos* infos = CQorInfos::GetInstance();
    return infos != nullptr ? infos->FindPortrait(prototype) : nullptr;
}

} // namespace

// ---------------------------------------------------------------- record

bool VehicleInfoRecord::Fill(const VehicleUnit& unit)
{
    *this = VehicleInfoRecord();
    // The record was emptied just before, so a unit without settings leaves default values behind
    // and nothing of the vehicle shown earlier.
    const VehicleSettings* settings = unit.GetCurrentSettings();
    if (settings == nullptr)
        return false;
    mCrewCapacity = settings->mSpace;
    mLoadSpace = settings->mLoadSpace;
    mPrice = settings->mPrice;
    // Capped at the size of the record's array, since this count later bounds the loops over
    // mEquipment.
    mEquipmentCount = std::min(static_cast<int32_t>(settings->mEquipmentItems.size()), kMaxTypes);
    mSpeed = settings->mSpeed;
    // The two low bits are independent: mode 3 sets both flags, mode 2 makes the vehicle orderable
    // without the other flag, and mode 1 leaves it not orderable.
    mOrderable = (settings->mSendMode & 2) != 0;
    mSendModeBit0 = (settings->mSendMode & 1) != 0;
    // The unit's own id stands in when the settings carry none, because the name builds the text
    // id in ResetCrew and goes into the order.
    mUnitName = settings->mId.IsEmpty() ? unit.mId : settings->mId;
    mPurpose = settings->mTexts.mPurpose;
    mIcon = settings->mTexts.mIcon;
    mUnitPath = unit.mFolder;
    mPrototype = settings->mPrototype;
    // Moves on just for accepted entries, so the crew types lie without gaps and mIndex equals the
    // position in mCrew. If the second of three entries is unavailable, the third gets index 1.
    // AddCrew and the seats depend on this.
    int32_t next = 0;
    for (const CrewEntry& entry : settings->mCrew)
    {
        if (next >= kMaxTypes)
            break;
        if (entry.mUnit == nullptr || !UnitCatalogue::IsPersonnelAvailable(entry.mUnit))
            continue;
        const PersonnelSettings* person = entry.mUnit->GetCurrentSettings();
        if (person == nullptr)
            continue;
        // The pair gives two looks for the same person: the first is the main prototype, the
        // second, which may be empty, is the alternative PlaceOrder can pick.
        const StringPair& prototypes = UnitCatalogue::GetDefaultSettings(entry.mUnit);
        VehicleCrewType& type = mCrew[static_cast<size_t>(next)];
        type.mUnitName = entry.mUnit->mId;
        type.mTooltip = person->mTexts.mTooltip;
        type.mPrototype = prototypes.mFirst;
        type.mAlternativePrototype = prototypes.mSecond;
        type.mSpace = person->mSpace;
        type.mPrice = person->mPrice;
        type.mFreeplayPrice = person->mPrice;
        type.mIndex = next;
        type.mDefaultCount = entry.mDefaultCount;
        ++next;
    }
    for (int32_t i = 0; i < mEquipmentCount; ++i)
    {
        const EquipmentUnit* item = settings->mEquipmentItems[static_cast<size_t>(i)];
        VehicleEquipmentType& type = mEquipment[static_cast<size_t>(i)];
        if (item == nullptr)
            continue;
        type.mUnitName = item->mId;
        type.mIcon = item->mTexts.mIcon;
        type.mTooltip = item->mTexts.mTooltip;
        type.mIndex = i;
    }
    return true;
}

// ---------------------------------------------------------------- dialog

VehicleInfo::VehicleInfo()
{
    mSeatType.fill(-1);
    g_info = this;
}

VehicleInfo::~VehicleInfo()
{
    // A dialog built later has already put itself here, and the end of an older one must not clear
    // it.
    if (g_info == this)
        g_info = nullptr;
}

VehicleInfo* VehicleInfo::GetInstance()
{
    return g_info;
}

// One static record for the whole program, created at the first call. It outlives the dialog, and
// whoever fills it changes what the open dialog computes with.
VehicleInfoRecord& VehicleInfo::GetRecord()
{
    static VehicleInfoRecord record;
    return record;
}

// Starts empty, so callers test it before the call, as OnEvent does. It is called with 0 for
// buying and 1 for selling.
std::function<void(int32_t mode)>& VehicleInfo::BuySellOpener()
{
    static std::function<void(int32_t)> opener;
    return opener;
}

// Compound growth, rounded to the nearest whole number by adding 0.5 before floor. A base of 100
// at 5 percent gives 100 for a count of 0, 110 for 2 (110.25) and 116 for 3 (115.76).
int32_t VehicleInfo::GrownCrewPrice(int32_t base, float growthPercent, int32_t count)
{
    const double factor = std::pow(1.0 + static_cast<double>(growthPercent) / 100.0, count);
    return static_cast<int32_t>(std::floor(factor * base + 0.5));
}

// The dialog pauses just a single-player mission outside freeplay, on a difficulty below 2 and
// outside cut-scenes. A network game runs on for the other players, and a game speed of 0 leaves
// nothing to stop.
bool VehicleInfo::ShouldPause()
{
    const QOR::Game* game = RunningGame();
    const EMission* mission = RunningMission();
    return k7_difficulty.GetInt() < 2 && game != nullptr && mission != nullptr && !game->IsFreeplay() &&
           !IsNetworkGameType(game->GetGameType()) && !mission->IsCutsceneMode() &&
           k7_gamespeed.GetFloat() > 0.0f;
}

bool VehicleInfo::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?VehicleInfo.xml failed");
        return false;
    }
    mBudget = FindAs<UIStaticText>(this, "budget_p");
    mTextRemainingBudget = FindAs<UIStaticText>(this, "textRemainingBudget");
    mTextVehicleCounter = FindAs<UIStaticText>(this, "textVehicleCounter");
    mTextTotalPrice = FindAs<UIStaticText>(this, "textTotalPrice");
    mBtnHelpVehicle = FindAs<UIGeneralButton>(this, "btnHelpVehicle");
    mBtnHelpEquip = FindAs<UIGeneralButton>(this, "btnHelpEquip");
    mBtnTargetOk = FindAs<UIGeneralButton>(this, "btnTargetOk");
    mTextPrice = FindAs<UIStaticText>(this, "textPrice");
    mVehicleName = FindAs<UIStaticText>(this, "v_name_p");
    mBtnCountUp = FindAs<UIGeneralButton>(this, "btnCountUp");
    mBtnCountDown = FindAs<UIGeneralButton>(this, "btnCountDown");
    mTextCount = FindAs<UIStaticText>(this, "textCount");
    // The ids come out as "bntPotCrewp0", "bntPotCrewp1" and so on, and have to match the layout
    // letter for letter. A button that is not found stays null, which the helpers accept.
    for (int32_t i = 0; i < kPotentialCrewButtons; ++i)
        mPotential[static_cast<size_t>(i)] =
            FindAs<UIGeneralButton>(this, BLString::Formatted("bntPotCrew%c%d", 'p', i).GetText());
    for (int32_t i = 0; i < kActiveCrewButtons; ++i)
        mActive[static_cast<size_t>(i)] =
            FindAs<UIGeneralButton>(this, BLString::Formatted("bntActCrew%c%d", 'p', i).GetText());
    for (int32_t i = 0; i < kEquipmentButtons; ++i)
        mEquipment[static_cast<size_t>(i)] =
            FindAs<UIGeneralButton>(this, BLString::Formatted("bntEquip%c%d", 'p', i).GetText());
    mPersonnelPic = Find(this, "personnelPic");
    mVehiclePic = Find(this, "vehiclePic");
    mTextAddInfoPrice = FindAs<UIStaticText>(this, "textAddInfoPrice");
    mTextAddInfoCounter = FindAs<UIStaticText>(this, "textAddInfoCounter");
    mTextAddInfoName = FindAs<UIStaticText>(this, "textAddInfoName");
    mBoxAddInfoName = Find(this, "boxAddInfoName");
    mBoxFreeplay = Find(this, "boxFreeplay");
    mBtnFreeplayBuy = FindAs<UIGeneralButton>(this, "btnFreeplayBuy");
    mBtnFreeplaySell = FindAs<UIGeneralButton>(this, "btnFreeplaySell");
    mTextParking = FindAs<UIStaticText>(this, "textRemainingParkingSpace");
    // With the additional info switched off the help button leaves the dialog. It is detached
    // before the unique_ptr takes it, so it has one owner, and mBtnHelpEquip stays a valid pointer
    // for the later SetEnabled calls.
    if (!ui_showvehicleaddinfo.GetBool() && mBtnHelpEquip != nullptr && mBtnHelpEquip->GetParent() != nullptr)
    {
        mBtnHelpEquip->Detach();
        mDetachedHelpEquip.reset(mBtnHelpEquip);
    }
    SetVisible(mVehiclePic, false);
    SetVisible(mPersonnelPic, false);
    SetSlide(0.0f, 0.0f, kClosedX, 0.0f, kSlideTime, false);
    mFreeplayLayout = false;
    mOrderPlaced = false;
    mOpenPending = false;
    SnapClosed();
    return true;
}

// Looked up anew by the record's prototype on each call instead of being kept, so a refilled list
// leaves no stale pointer here. The result can be null, and callers have to check it.
VehicleEntry* VehicleInfo::Entry() const
{
    return FindVehicleEntry(GetRecord().mPrototype);
}

void VehicleInfo::ShowVehicleUnit(const VehicleUnit* unit)
{
    VehicleInfoRecord& record = GetRecord();
    if (unit == nullptr || !record.Fill(*unit))
        return;
    Open();
    // Open may just note that it has to wait for the base window; Update then opens the dialog
    // later with its slide. When it did open, the slide is skipped and the dialog stands in place
    // at once.
    if (!mOpenPending)
        SnapOpen();
    // Has to be zero before ResetCrew runs, because AddCrew adds the price of each default member
    // to it.
    mCrewPriceSum = 0;
    SetText(mTextAddInfoPrice, BLWString());
    SetVisible(mTextAddInfoCounter, false);
    ui_showvehicleaddinfo.SetBool(true);
    SetEnabled(mBtnHelpVehicle, true);
    if (const CQorInfos::PortraitRecord* portrait = Portrait(record.mPrototype))
    {
        if (auto* picture = dynamic_cast<UIGeneralButton*>(mVehiclePic))
            picture->SetImageAllStates(
                BLWString::Formatted(u"%sbig_order.dds", portrait->mUnitFolder.GetText()));
        SetVisible(mVehiclePic, true);
    }
    // This order matters: the refresh sets the remaining budget to the money less the vehicle's
    // price, and ResetCrew then takes off the default crew through AddCrew. The other way round
    // the crew's cost would be overwritten.
    RefreshCrewAndEquipment();
    ResetCrew();
    UpdatePrices();
    // The mission hears of the choice just when the order world knows the prototype, since the
    // vehicle type comes from that lookup.
    if (EMission* mission = RunningMission())
    {
        OrderPrototypeInfo info;
        IOrderStackWorld* world = EOrderStack::GetWorld();
        if (world != nullptr && world->LookUpPrototype(record.mPrototype, &info))
            mission->OnVehicleTypeChosen(info.mVehicleType);
    }
}

void VehicleInfo::Open()
{
    // the fully open base window closes first; the dialog follows it
    if (CQorBaseWindow* base = CQorBaseWindow::GetInstance();
        base != nullptr && base->GetParent() != nullptr && base->GetState() == CQorBaseWindow::kOpen)
    {
        mOpenPending = true;
        base->UpdateOpenState(true);
        // Nothing is shown yet. Update calls Open again once the base window is gone or no longer
        // in its open state.
        return;
    }
    mOpenPending = false;
    // Cancels the end of an earlier SlideOut; otherwise Update could still take that slide for
    // unfinished work.
    mSlidingOut = false;
    SlideIn(0.0f);
    // the pause rule holds for the player's opening, not for the in-game
    // set showing the dialog closed
    mOpening = true;
    Show();
    mOpening = false;
    // drawn with the open browsers, just behind each (their left part
    // covers the dialog's free left part)
    if (UIContainer* parent = GetParent())
        for (VehicleBrowser* browser : VehicleBrowser::GetAll())
            if (browser->GetParent() == parent && browser->IsOpen())
                parent->MoveChildAfter(this, browser);
}

void VehicleInfo::Show()
{
    CQorSlidingDialog::Show();
    if (!mOpening)
        return;
    mPausedByMe = false;
    if (ShouldPause())
    {
        // A game that is already paused is left alone, and mPausedByMe stays false. Hide then does
        // not lift a pause that something else began.
        if (QOR::Game* game = RunningGame(); game != nullptr && !game->IsPaused())
        {
            game->Pause(true, false);
            mPausedByMe = true;
        }
    }
    // The flag belongs to one opening. The browser's Update reads it through HasPlacedOrder and
    // holds its countdown while it is set.
    mOrderPlaced = false;
    SetEnabled(mBtnHelpVehicle, false);
    SetEnabled(mBtnHelpEquip, false);
}

void VehicleInfo::Hide()
{
    CQorSlidingDialog::Hide();
    // Lifts just a pause that this dialog began, and just while the game speed is below 1; a game
    // already back at full speed is left as it is.
    if (mPausedByMe && k7_gamespeed.GetFloat() < 1.0f)
    {
        if (QOR::Game* game = RunningGame())
            game->Resume();
    }
    mPausedByMe = false;
    // Closing without an order gives the open browser its full waiting time again, so the player
    // can choose another vehicle.
    if (!mOrderPlaced)
        if (VehicleBrowser* browser = VehicleBrowser::FirstOpen())
            browser->ResetAutoClose();
}

bool VehicleInfo::HasPausedGame() const
{
    return !IsSleeping() && mPausedByMe;
}

// Sets the tooltip and the four state pictures of a crew button. Without a portrait for the
// prototype the tooltip changes but the old pictures stay.
void VehicleInfo::SetCrewPictures(UIGeneralButton* button, const VehicleCrewType& type)
{
    if (button == nullptr)
        return;
    button->SetTooltip(type.mTooltip);
    const CQorInfos::PortraitRecord* portrait = Portrait(type.mPrototype);
    if (portrait == nullptr)
        return;
    const char16_t* folder = portrait->mUnitFolder.GetText();
    const char16_t* name = portrait->mBigName.GetText();
    // State 1 is the normal picture, 2 the one under the pointer, 3 the pressed one and 0 the
    // disabled one. A folder "a/" and a name "b" give "a/icon_b_on.dds" for the normal state.
    button->SetStateImage(BLWString::Formatted(u"%sicon_%s_on.dds", folder, name), 1);
    button->SetStateImage(BLWString::Formatted(u"%sicon_%s_ov.dds", folder, name), 2);
    button->SetStateImage(BLWString::Formatted(u"%sicon_%s_cl.dds", folder, name), 3);
    button->SetStateImage(BLWString::Formatted(u"%sicon_%s_inactive.dds", folder, name), 0);
}

// Turns a seat button into a mere picture: it is visible but disabled, and its tooltip is emptied.
// `blocked` marks seats the vehicle does not have, as opposed to free ones.
void VehicleInfo::ClearSeat(UIGeneralButton* button, bool blocked)
{
    if (button == nullptr)
        return;
    button->SetImageAllStates(BLWString(blocked ? kBlockedSeat : kEmptySeat));
    button->Show();
    button->Disable();
    button->SetTooltip(BLWString());
}

// Empties the seats and puts in the record's default crew. It resets neither the remaining budget
// nor the crew price sum, which AddCrew goes on to change, so the caller must have set both
// before.
void VehicleInfo::ResetCrew()
{
    const VehicleInfoRecord& record = GetRecord();
    for (UIGeneralButton* button : mActive)
        SetVisible(button, false);
    mSeatType.fill(-1);
    mActiveCount = 0;
    mUsedSpace = 0;
    if (mVehicleName != nullptr)
        mVehicleName->SetTextId(BLWString::Formatted(u"ID_NAME_%s", record.mUnitName.GetText()));
    mCount = 1;
    // With a capacity of 6, seats 0 to 5 get the empty picture and the seats from 6 on the blocked
    // one.
    for (int32_t i = 0; i < kActiveCrewButtons; ++i)
        ClearSeat(mActive[static_cast<size_t>(i)], i >= record.mCrewCapacity);
    for (const VehicleCrewType& type : record.mCrew)
    {
        if (type.mIndex < 0)
            continue;
        // Default members beyond the capacity are left out in record order: a capacity of 2 with
        // default counts of 1 and 2 seats one of each type. AddCrew may refuse further members for
        // their space.
        for (int32_t n = 0; n < type.mDefaultCount; ++n)
            if (record.mCrewCapacity >= mActiveCount + 1)
                AddCrew(type.mIndex);
    }
    UpdatePrices();
    for (int32_t i = 0; i < kPotentialCrewButtons; ++i)
    {
        const VehicleCrewType& type = record.mCrew[static_cast<size_t>(i)];
        UIGeneralButton* button = mPotential[static_cast<size_t>(i)];
        // Crew types fill the record from the front, so the buttons hidden here are those after
        // the last type.
        if (type.mIndex == -1)
            SetVisible(button, false);
        else
        {
            SetCrewPictures(button, type);
            SetVisible(button, true);
        }
    }
}

// Both looks of a person count as the same type, because PlaceOrder picks one of them at random.
int32_t VehicleInfo::CountInScene(const VehicleCrewType& type) const
{
    int32_t n = CountPersonsOf(type.mPrototype);
    if (!type.mAlternativePrototype.IsEmpty())
        n += CountPersonsOf(type.mAlternativePrototype);
    return n;
}

// In the normal layout the price is fixed. In the freeplay layout it grows with the persons of the
// type in the scene and in the seats. With a base of 1000, growth of 5 percent, two in the scene
// and one seated, the count is 3 and the price 1158. An index outside the record costs 0.
int32_t VehicleInfo::CrewPrice(int32_t index) const
{
    const VehicleInfoRecord& record = GetRecord();
    if (index < 0 || index >= VehicleInfoRecord::kMaxTypes)
        return 0;
    const VehicleCrewType& type = record.mCrew[static_cast<size_t>(index)];
    if (!mFreeplayLayout)
        return type.mPrice;
    const int32_t base = type.mFreeplayPrice != 0 ? type.mFreeplayPrice : type.mPrice;
    int32_t n = CountInScene(type);
    for (int32_t seat = 0; seat < mActiveCount; ++seat)
    {
        const int32_t other = mSeatType[static_cast<size_t>(seat)];
        if (other >= 0 && record.mCrew[static_cast<size_t>(other)].mPrototype.EqualsNoCase(type.mPrototype))
            ++n;
    }
    const FreeplayParameters* parameters = Parameters();
    // The growth of 5 percent applies when there is no freeplay controller to ask.
    return GrownCrewPrice(base, parameters != nullptr ? parameters->mSquadPriceGrowth : 5.0f, n);
}

// Puts a crew type into the next free seat and books its price. Each refusal comes before the
// first change, so a result of false leaves seats, space and budget as they were.
bool VehicleInfo::AddCrew(int32_t index)
{
    const VehicleInfoRecord& record = GetRecord();
    if (index < 0 || index >= VehicleInfoRecord::kMaxTypes || mActiveCount >= kActiveCrewButtons)
        return false;
    const VehicleCrewType& type = record.mCrew[static_cast<size_t>(index)];
    // Seats and space are limited separately. With a capacity of 6 and 5 places used, a type that
    // needs 2 is refused (7 is more than 6) although a seat is free.
    if (type.mIndex < 0 || mActiveCount >= record.mCrewCapacity ||
        mUsedSpace + type.mSpace > record.mCrewCapacity)
        return false;
    mUsedSpace += type.mSpace;
    UIGeneralButton* button = mActive[static_cast<size_t>(mActiveCount)];
    mSeatType[static_cast<size_t>(mActiveCount)] = index;
    SetCrewPictures(button, type);
    SetVisible(button, true);
    SetEnabled(button, true);
    ++mActiveCount;
    // the member's price counted with it in the crew: RemoveCrew gives the
    // same back, so the remaining budget and the crew sum stay in step
    const int32_t price = CrewPrice(index);
    mRemainingBudget -= price;
    mCrewPriceSum += price;
    SetText(mTextAddInfoPrice, Money(mCrewPriceSum));
    UpdateOrderButton();
    UpdatePrices();
    return true;
}

// Takes out the member at a seat and returns its price and space. A position without a member
// changes nothing.
void VehicleInfo::RemoveCrew(int32_t position)
{
    const VehicleInfoRecord& record = GetRecord();
    if (position < 0 || position >= mActiveCount)
        return;
    const int32_t index = mSeatType[static_cast<size_t>(position)];
    // Asked while the member still sits there, because CrewPrice counts the occupied seats; after
    // the removal the freeplay price would be one growth step lower than the one AddCrew booked.
    const int32_t price = CrewPrice(index);
    mRemainingBudget += price;
    mCrewPriceSum -= price;
    SetText(mTextAddInfoPrice, Money(mCrewPriceSum));
    mUsedSpace -= record.mCrew[static_cast<size_t>(index)].mSpace;
    const int32_t last = mActiveCount - 1;
    // The last member moves into the gap, so the occupied seats stay 0 to mActiveCount - 1.
    // Removing seat 1 of four puts the type of seat 3 into seat 1 and empties seat 3. The loops
    // over the seats depend on this.
    if (position != last)
    {
        const int32_t moved = mSeatType[static_cast<size_t>(last)];
        mSeatType[static_cast<size_t>(position)] = moved;
        SetCrewPictures(mActive[static_cast<size_t>(position)], record.mCrew[static_cast<size_t>(moved)]);
    }
    mSeatType[static_cast<size_t>(last)] = -1;
    mActiveCount = last;
    ClearSeat(mActive[static_cast<size_t>(last)], false);
    UpdateOrderButton();
    UpdatePrices();
}

// Uses the first crew type of that name, in any case. False means either that the vehicle has no
// such type or that AddCrew refused it.
bool VehicleInfo::AddCrewByName(const BLWString& unit)
{
    for (const VehicleCrewType& type : GetRecord().mCrew)
        if (type.mIndex >= 0 && type.mUnitName.EqualsNoCase(unit))
            return AddCrew(type.mIndex);
    return false;
}

bool VehicleInfo::RemoveCrewByName(const BLWString& unit)
{
    const VehicleInfoRecord& record = GetRecord();
    // Searches from the back, so the member seated last goes first and fewer seats change their
    // place.
    for (int32_t seat = mActiveCount - 1; seat >= 0; --seat)
    {
        const int32_t index = mSeatType[static_cast<size_t>(seat)];
        if (record.mCrew[static_cast<size_t>(index)].mUnitName.EqualsNoCase(unit))
        {
            RemoveCrew(seat);
            return true;
        }
    }
    return false;
}

bool VehicleInfo::HasCrewType(const BLWString& unit) const
{
    for (const VehicleCrewType& type : GetRecord().mCrew)
        if (type.mIndex >= 0 && type.mUnitName.EqualsNoCase(unit))
            return true;
    return false;
}

// Gives -1 both for a free seat and for a position outside the buttons, so callers need no range
// check of their own.
int32_t VehicleInfo::GetSeatType(int32_t position) const
{
    if (position < 0 || position >= kActiveCrewButtons)
        return -1;
    return mSeatType[static_cast<size_t>(position)];
}

void VehicleInfo::UpdateOrderButton()
{
    const VehicleEntry* entry = Entry();
    // A remaining budget of exactly 0 still passes. In the freeplay layout a vehicle of the type
    // must also stand in the base, because orders there draw on owned vehicles.
    const bool on = entry != nullptr && mRemainingBudget >= 0 && (!mFreeplayLayout || entry->inBase >= 1) &&
                    CanOrderNow() && GetRecord().mOrderable;
    SetEnabled(mBtnTargetOk, on);
}

void VehicleInfo::RefreshCrewAndEquipment()
{
    const VehicleInfoRecord& record = GetRecord();
    for (int32_t i = 0; i < kPotentialCrewButtons; ++i)
    {
        const VehicleCrewType& type = record.mCrew[static_cast<size_t>(i)];
        if (type.mIndex == -1)
            SetVisible(mPotential[static_cast<size_t>(i)], false);
        else
            SetCrewPictures(mPotential[static_cast<size_t>(i)], type);
    }
    for (int32_t i = 0; i < kEquipmentButtons; ++i)
    {
        UIGeneralButton* button = mEquipment[static_cast<size_t>(i)];
        if (button == nullptr)
            continue;
        // The record may hold fewer items than there are buttons; the rest are hidden, so nothing
        // of the vehicle shown before stays visible.
        if (i >= record.mEquipmentCount)
        {
            button->Hide();
            continue;
        }
        const VehicleEquipmentType& type = record.mEquipment[static_cast<size_t>(i)];
        button->SetStateImage(BLWString::Formatted(u"%s.dds", type.mIcon.GetText()), 1);
        button->SetStateImage(BLWString::Formatted(u"%s_active.dds", type.mIcon.GetText()), 2);
        button->SetStateImage(BLWString::Formatted(u"%s_down.dds", type.mIcon.GetText()), 3);
        button->SetTooltip(type.mTooltip);
        button->Show();
    }
    SetText(mBudget, Money(MissionMoney()));
    // The starting value for AddCrew and RemoveCrew, for one vehicle without crew: 10000 of money
    // and a price of 3000 leave 7000, and two members at 500 then bring it to 6000.
    mRemainingBudget = MissionMoney() - record.mPrice;
    UpdateOrderButton();
    SetVisible(mPersonnelPic, false);
}

// Works out the totals anew from record, seats and count, and sets the buttons that depend on
// them. It has to run after each change of mCount or of the crew.
void VehicleInfo::UpdatePrices()
{
    const VehicleInfoRecord& record = GetRecord();
    const VehicleEntry* entry = Entry();
    const int32_t vehicleTotal = record.mPrice * mCount;
    const bool hasVehicles = entry != nullptr && entry->GetOwned() != 0;
    int32_t b = record.mPrice;
    for (int32_t seat = 0; seat < mActiveCount; ++seat)
    {
        b += CrewPrice(mSeatType[static_cast<size_t>(seat)]);
        if (mFreeplayLayout)
            SetEnabled(mActive[static_cast<size_t>(seat)], hasVehicles);
    }
    // `b` is one vehicle with its crew. A vehicle of 3000 with two members at 500 makes 4000, so a
    // count of 2 gives a total of 8000, while textPrice shows 6000 for the vehicles alone.
    mTotalPrice = b * mCount;
    const int32_t money = MissionMoney();
    SetText(mTextTotalPrice, Money(mTotalPrice));
    SetEnabled(mBtnTargetOk, mTotalPrice < money && record.mOrderable);
    const FreeplayParameters* parameters = Parameters();
    if (mFreeplayLayout)
    {
        const int32_t owned = entry != nullptr ? entry->GetOwned() : 0;
        // One more vehicle with the same crew must be affordable, and the vehicles in the scene
        // plus those to be ordered must stay below the owned ones. With 4 owned and 2 in the
        // scene, a count of 1 may still rise and a count of 2 may not.
        SetEnabled(mBtnCountUp,
                   b + mTotalPrice < money && CountUsableVehiclesOf(record.mPrototype) + mCount < owned);
        for (UIGeneralButton* button : mPotential)
            SetEnabled(button, hasVehicles);
        // The factors 10 and 0.5 apply without a freeplay controller. The refund is derived from
        // the buying price, not from the record's price.
        const float buyFactor = parameters != nullptr ? parameters->mBuyFactor : 10.0f;
        const float sellFactor = parameters != nullptr ? parameters->mSellFactor : 0.5f;
        const int32_t buy = VehicleBuyPrice(record.mPrice, buyFactor);
        const int32_t sell = VehicleSellRefund(buy, sellFactor);
        auto tooltip = [](const char16_t* action, const char16_t* title, int32_t price)
        {
            return BLWString::Formatted(u"%s %s %s", Localized(action).GetText(), Localized(title).GetText(),
                                        Money(price).GetText());
        };
        if (mBtnFreeplayBuy != nullptr)
            mBtnFreeplayBuy->SetTooltip(tooltip(u"ID_TOOLTIP_BUY", u"ID_FREEPLAY_BUY_PRICE", buy));
        if (mBtnFreeplaySell != nullptr)
            mBtnFreeplaySell->SetTooltip(tooltip(u"ID_TOOLTIP_SELL", u"ID_FREEPLAY_SELL_PRICE", sell));
    }
    else
        SetEnabled(mBtnCountUp, b + mTotalPrice < money);
    SetEnabled(mBtnCountDown, mCount >= 2);
    // Overrides the rules above, so it has to stay after them: the "LF" and vehicles in a network
    // game are ordered one at a time.
    if (record.mUnitName.EqualsNoCase(u"LF") || InNetworkGame())
    {
        SetEnabled(mBtnCountUp, false);
        SetEnabled(mBtnCountDown, false);
    }
    SetText(mTextPrice, Money(vehicleTotal));
    SetText(mTextCount, BLWString::Formatted(u"%d", mCount));
}

void VehicleInfo::UpdateBuyButton()
{
    // This test also makes the pointer from Parameters usable below, since it is null exactly when
    // there is no controller.
    if (EFreeplay::GetController() == nullptr)
        return;
    const FreeplayParameters* parameters = Parameters();
    const VehicleInfoRecord& record = GetRecord();
    const int32_t maxParking = parameters->mMaxParkingSpace;
    // With 20 places and 17 owned vehicles of all types the text reads "3/20".
    const int32_t freeParking = maxParking - CountOwnedVehicles();
    SetText(mTextParking, BLWString::Formatted(u"%d/%d", freeParking, maxParking));
    const VehicleEntry* entry = Entry();
    const int32_t buyPrice = VehicleBuyPrice(record.mPrice, parameters->mBuyFactor);
    // The big fire engine can be bought just while none is owned; other types have no such limit.
    const bool mayBuy =
        entry != nullptr && (entry->GetOwned() == 0 || !record.mPrototype.EqualsNoCase(kBigFireEngine));
    SetEnabled(mBtnFreeplayBuy,
               mFreeplayLayout && freeParking > 0 && MissionMoney() >= buyPrice && mayBuy && CanOrderNow());
}

// Starts the slide and notes it; Update hides the dialog when the slide has ended. A pause begun
// by this dialog therefore lasts until then, because Hide is what lifts it.
void VehicleInfo::SlideOut()
{
    CQorSlidingDialog::SlideOut();
    mSlidingOut = true;
}

void VehicleInfo::Update()
{
    CQorSlidingDialog::Update();
    if (mOpenPending)
    {
        const CQorBaseWindow* base = CQorBaseWindow::GetInstance();
        // The waiting opening goes on as soon as the base window is gone, detached or no longer
        // open. Open clears the pending flag itself.
        if (base == nullptr || base->GetParent() == nullptr || base->GetState() != CQorBaseWindow::kOpen)
            Open();
    }
    if (mSlidingOut && !IsSliding())
    {
        mSlidingOut = false;
        // Hidden just when the dialog is still closed at the end of the slide, so one that was
        // opened again meanwhile stays visible.
        if (!IsOpen() && !IsSleeping())
            Hide();
    }
    // The counters below search the scene, so they are skipped while nobody can see them.
    if (!IsAttached() || !IsOpen())
        return;
    const VehicleInfoRecord& record = GetRecord();
    const int32_t n = CountUsableVehiclesOf(record.mPrototype);
    if (mFreeplayLayout)
    {
        // Shows usable vehicles in the scene against owned ones: 2 in the scene out of 5 owned
        // read "2/5". Vehicles come and go without an event to the dialog, hence the refresh on
        // each Update.
        const VehicleEntry* entry = Entry();
        SetText(mTextVehicleCounter,
                BLWString::Formatted(u"%d/%d", n, entry != nullptr ? entry->GetOwned() : 0));
        UpdateBuyButton();
        SetEnabled(mBtnFreeplaySell, entry != nullptr && entry->inBase >= 1);
        UpdateOrderButton();
    }
    else
        SetText(mTextVehicleCounter, BLWString::Formatted(u"%d", n));
    if (mCrewInfoShown && mAddInfoType >= 0)
        SetText(mTextAddInfoCounter,
                BLWString::Formatted(u"%d", CountInScene(record.mCrew[static_cast<size_t>(mAddInfoType)])));
}

// Shows a crew type in the add-info box and remembers its index, from which Update takes the
// counter and ShowHelpFor the person to describe. The index -1 of a free seat changes nothing.
void VehicleInfo::ShowCrewInfo(int32_t index)
{
    const VehicleInfoRecord& record = GetRecord();
    if (index < 0 || index >= VehicleInfoRecord::kMaxTypes)
        return;
    const VehicleCrewType& type = record.mCrew[static_cast<size_t>(index)];
    mCrewInfoShown = true;
    ui_showvehicleaddinfo.SetBool(true);
    if (const CQorInfos::PortraitRecord* portrait = Portrait(type.mPrototype))
    {
        if (auto* picture = dynamic_cast<UIGeneralButton*>(mPersonnelPic))
            picture->SetImageAllStates(
                BLWString::Formatted(u"%sbig_order.dds", portrait->mUnitFolder.GetText()));
        SetVisible(mPersonnelPic, true);
    }
    mAddInfoType = index;
    if (mTextAddInfoName != nullptr)
        mTextAddInfoName->SetTextId(BLWString::Formatted(u"ID_NAME_%s", type.mUnitName.GetText()));
    SetVisible(mTextAddInfoName, true);
    SetVisible(mTextAddInfoPrice, true);
    SetVisible(mTextAddInfoCounter, true);
}

// Builds one order for each vehicle counted and gives it to the game's order stack. The current
// command and the scene's selection are dropped first, even when no order follows.
void VehicleInfo::PlaceOrder(bool fromButton)
{
    if (CQorActions* actions = CQorActions::GetInstance())
        actions->SetCurrentCommand(nullptr);
    if (EScene* scene = EScene::GetInstance(); scene != nullptr && !scene->GetSelection().empty())
        scene->ClearSelection(false);
    if (fromButton)
    {
        // State 0 is the disabled button. A call for the button then places nothing and leaves
        // mOrderPlaced false.
        if (mBtnTargetOk == nullptr || mBtnTargetOk->GetState() == 0)
            return;
        mOrderPlaced = true;
    }
    QOR::Game* game = RunningGame();
    if (game == nullptr)
        return;
    const VehicleInfoRecord& record = GetRecord();
    for (int32_t n = 0; n < mCount; ++n)
    {
        EOrder order;
        order.mSpeed = static_cast<float>(record.mSpeed);
        order.mPrototype = record.mPrototype;
        order.mSeats = record.mCrewCapacity;
        order.mTransportPlaces = record.mLoadSpace;
        order.mUnitId = record.mUnitName;
        int32_t price = record.mPrice;
        for (int32_t seat = 0; seat < mActiveCount; ++seat)
        {
            const int32_t index = mSeatType[static_cast<size_t>(seat)];
            const VehicleCrewType& type = record.mCrew[static_cast<size_t>(index)];
            // Drawn anew for each member of each vehicle, so two orders with the same crew can
            // differ in looks. The price is the same for both, as it comes from the type.
            const bool alternative = !type.mAlternativePrototype.IsEmpty() && (BLRand() & 1) != 0;
            order.mCrew.push_back(alternative ? type.mAlternativePrototype : type.mPrototype);
            price += CrewPrice(index);
        }
        order.mCost = price;
        // The freeplay layout orders without waiting time. Otherwise the time is 1200 divided by
        // the speed, so a speed of 60 gives 20, and a speed of 0 gives 0 instead of a division by
        // zero.
        if (mFreeplayLayout)
        {
            order.mTimeLeft = 0.0f;
            SetEnabled(mBtnTargetOk, false);
        }
        else
            order.mTimeLeft = record.mSpeed > 0 ? 1200.0f / static_cast<float>(record.mSpeed) : 0.0f;
        // Orders from the button go to the pending ones, matching the target mode that OnEvent
        // switches on in the navigator beforehand; a call from code goes straight onto the stack.
        if (fromButton)
            game->GetOrderStack().PushPending(order);
        else
            game->GetOrderStack().Push(order);
    }
}

void VehicleInfo::ShowHelpFor(bool vehicle)
{
    // the person's help describes the crew type in the add-info box
    const VehicleInfoRecord& record = GetRecord();
    BLWString prototype = record.mPrototype;
    if (!vehicle)
    {
        if (!mCrewInfoShown || mAddInfoType < 0 || mAddInfoType >= VehicleInfoRecord::kMaxTypes)
            return;
        prototype = record.mCrew[static_cast<size_t>(mAddInfoType)].mPrototype;
    }
    EPrototypeManager* prototypes = EPrototypeManager::GetInstance();
    EPrototype* found =
        prototypes != nullptr && !prototype.IsEmpty() ? prototypes->GetPrototype(prototype) : nullptr;
    // Without a known prototype or a help window the request ends quietly; OnEvent still treats
    // the click as handled.
    if (HelptextWindow* help = HelptextWindow::GetInstance(); help != nullptr && found != nullptr)
        help->ShowHelp(found, vehicle);
}

void VehicleInfo::BuyOne()
{
    // The purchase itself is the list's work, done through the entry's own index. The count goes
    // back to 1 afterwards because its limit depends on the owned vehicles.
    if (VehicleEntry* entry = Entry())
        entry->list->Buy(entry->index);
    mCount = 1;
    UpdatePrices();
}

void VehicleInfo::SellOne()
{
    if (VehicleEntry* entry = Entry())
        entry->list->Sell(entry->index);
    mCount = 1;
    UpdatePrices();
}

// Switches prices and button rules over through mFreeplayLayout as well as showing the extra
// elements. Create sets the flag to false and looks up these elements, so this call has to come
// after it.
void VehicleInfo::EnterFreeplayLayout()
{
    mFreeplayLayout = true;
    SetVisible(mTextRemainingBudget, false);
    SetVisible(mBoxFreeplay, true);
    SetVisible(mBtnFreeplayBuy, true);
    SetVisible(mBtnFreeplaySell, true);
    SetVisible(mTextParking, true);
}

// Makes the dialog wait for a release on this seat's button. A position outside the seats leaves
// the present expectation as it is.
void VehicleInfo::ExpectClick(int32_t activePosition)
{
    if (activePosition >= 0 && activePosition < kActiveCrewButtons)
        mExpectedClick = mActive[static_cast<size_t>(activePosition)];
}

bool VehicleInfo::OnEvent(const UIEvent& event)
{
    if (event.GetType() != kUIEventRelease)
        return CQorSlidingDialog::OnEvent(event);
    UIBase* source = event.GetSource();
    if (mExpectedClick != nullptr)
    {
        // Releases from other sources are turned away, not passed to the base class, until the
        // expected one arrives; that one clears the expectation and is then handled normally.
        if (source != mExpectedClick)
            return false;
        mExpectedClick = nullptr;
    }
    if (source == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    if (source == mBtnHelpVehicle || source == mBtnHelpEquip)
    {
        ShowHelpFor(source == mBtnHelpVehicle);
        return true;
    }
    if (source == mBtnTargetOk)
    {
        if (CQorNavigator* navigator = CQorNavigator::GetInstance())
            navigator->SetPendingTargetMode(true);
        // Has to come before the count goes back to 1, since PlaceOrder makes mCount orders, and
        // it reads the button's state before UpdatePrices sets it anew.
        PlaceOrder(true);
        SlideOut();
        if (VehicleBrowser* browser = VehicleBrowser::FirstOpen())
            browser->ResetAutoClose();
        mCount = 1;
        UpdatePrices();
        return true;
    }
    if (source == mBtnFreeplayBuy || source == mBtnFreeplaySell)
    {
        if (BuySellOpener())
            BuySellOpener()(source == mBtnFreeplayBuy ? 0 : 1);
        return true;
    }
    if (source == mBtnCountDown)
    {
        // Keeps the count at 1 or more, so the totals and the loop in PlaceOrder cover at least
        // one vehicle.
        if (mCount >= 2)
            --mCount;
        UpdatePrices();
        return true;
    }
    if (source == mBtnCountUp)
    {
        // No upper limit is tested here; it lies in UpdatePrices, which disables the button when
        // one more is not possible.
        ++mCount;
        UpdatePrices();
        return true;
    }
    const bool addInfo = ui_showvehicleaddinfo.GetBool();
    bool crew = false;
    for (int32_t i = 0; i < kPotentialCrewButtons && !crew; ++i)
    {
        if (source != mPotential[static_cast<size_t>(i)])
            continue;
        if (addInfo)
            ShowCrewInfo(i);
        // A full vehicle makes AddCrew refuse, but the click still counts as handled and the info
        // box shows the type.
        AddCrew(i);
        crew = true;
    }
    for (int32_t i = 0; i < kActiveCrewButtons && !crew; ++i)
    {
        if (source != mActive[static_cast<size_t>(i)])
            continue;
        // The info comes before the removal, because RemoveCrew can move another member into this
        // seat or leave it with -1.
        if (addInfo)
            ShowCrewInfo(mSeatType[static_cast<size_t>(i)]);
        RemoveCrew(i);
        crew = true;
    }
    if (crew)
    {
        if (VehicleBrowser* browser = VehicleBrowser::FirstOpen())
            browser->HideChoosePersonText();
        if (addInfo)
            SetEnabled(mBtnHelpEquip, true);
        return true;
    }
    // Equipment buttons have nothing but a picture and a tooltip; their release is consumed
    // without an action.
    for (UIGeneralButton* button : mEquipment)
        if (source == button)
            return true;
    return CQorSlidingDialog::OnEvent(event);
}
