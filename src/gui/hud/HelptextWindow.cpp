/*
 * Shows the help for a unit: its name, its equipment and two texts, purpose and controls, cut into
 * pages. ShowHelp picks the subject, PersonEntry or VehicleEntry builds string ids from its
 * abilities or type, and ShowTexts wraps the localised texts into lines. ShowPage then displays
 * the part chosen by mTab and mPage, which OnEvent changes as buttons are released. Create looks
 * up the widgets by id, and later code tests them for null because the layout may lack them.
 * ShowHelp and CloseHelp pause and resume the game under the same condition.
 */
#include "gui/hud/HelptextWindow.h"

#include "game/controller/Game.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/StringsMetaList.h"
#include "gui/front/EntityPreview.h"
#include "gui/hud/QorInfos.h"
#include "gui/hud/QorPausePage.h"
#include "render/TextManager.h"
#include "ui/UIEvents.h"
#include "ui/UIGeneralButton.h"
#include "ui/UIRenderState.h"
#include "ui/UIStaticBitmap.h"
#include "ui/UIStaticText.h"

#include <memory>
#include <string>

namespace
{

// Points to the window constructed last. The destructor clears it only if it still names the dying
// window, so an older window going away does not unregister a newer one.
HelptextWindow* g_helpWindow = nullptr;

std::u16string Wide(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

BLWString Ascii(const std::string& text)
{
    return BLWString(text.c_str());
}

// Without a string list the id itself is returned, so the window shows raw ids instead of nothing.
BLWString Localised(const BLWString& id)
{
    const StringsMetaList* strings = StringsMetaList::GetInstance();
    return strings != nullptr ? strings->Lookup(id) : id;
}

bool IsBreak(char16_t c)
{
    // The backslash is not a break, so a literal backslash and n written in a text stay inside a
    // word. WrapText relies on this when it searches the word for that pair.
    static const std::u16string kBreaks = u"\n ,.!?-|:;";
    return kBreaks.find(c) != std::u16string::npos;
}

template <typename T>
T* FindIn(UIElement* root, const char* id)
{
    // Gives null for a null root, for an unknown id and for an element of another type than T, so
    // a caller needs only one check.
    UIBase* found = root != nullptr ? root->FindById(BLString(id)) : nullptr;
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

bool IsNetworkGame()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

void SetShown(UIElement* element, bool shown)
{
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

} // namespace

HelptextWindow::HelptextWindow()
{
    g_helpWindow = this;
}

HelptextWindow::~HelptextWindow()
{
    if (g_helpWindow == this)
        g_helpWindow = nullptr;
}

HelptextWindow* HelptextWindow::GetInstance()
{
    return g_helpWindow;
}

// ---- The rules

const char* HelptextWindow::EquipmentHelpName(int32_t equipment)
{
    // Matches one exact value, not a mask: 0x3 gives the empty name although 0x1 and 0x2 are both
    // known. The names become parts of string ids, so their spaces and spelling must match the
    // string list.
    switch (equipment)
    {
    case 0x1:
        return "FIRE EXTINGUISHER";
    case 0x2:
        return "JAWS OF LIFE";
    case 0x4:
        return "CHAIN SAW";
    case 0x8:
        return "JUMP PAD";
    case 0x10:
        return "ROAD BLOCK";
    case 0x20:
        return "FLASH GRENADE";
    case 0x40:
        return "PISTOL";
    case 0x80:
        return "RIFLE";
    case 0x100:
        return "FIRE HOSE";
    case 0x200:
        return "AXE";
    case 0x1000:
        return "REDIRECTSIGN";
    case 0x4000:
        return "MEGAPHONE";
    case 0x200000:
        return "GLOVES";
    case 0x800000:
        return "HANDCUFFS";
    case 0x1000000:
        return "BARRIER TAPE";
    default:
        return "";
    }
}

const char* HelptextWindow::VehicleHelpCode(int32_t functionType)
{
    struct Code
    {
        int32_t type;
        const char* code;
    };
    static constexpr Code kCodes[] = {
        {1, "FGRR"},   {2, "FGRB"},   {3, "FGRI"},   {4, "ASF"},   {5, "DEKON"},   {6, "DLK"},
        {7, "RW"},     {8, "TLF"},    {10, "FLB"},   {11, "LPF"},  {12, "FMB"},    {13, "TFMB"},
        {14, "SW"},    {15, "MTW"},   {16, "PHC"},   {17, "STW"},  {18, "WAW"},    {20, "ITW"},
        {21, "NEF"},   {22, "RHC"},   {23, "RHF"},   {24, "RTW"},  {100, "FGRC"},  {101, "TRL"},
        {102, "FGRT"}, {200, "GTF"},  {201, "LFKF"}, {300, "GTW"}, {301, "SEKHC"}, {302, "SEKDF"},
        {303, "SEKD"}, {410, "FWDF"}, {411, "FWD"},
    };
    // A type that is not in the table, such as 9 or 19, gives an empty code, and VehicleEntry then
    // builds the bare id "ID_NAME_".
    for (const Code& code : kCodes)
        if (code.type == functionType)
            return code.code;
    return "";
}

BLWString HelptextWindow::CarriedEquipment(uint32_t objectFlags)
{
    struct Carried
    {
        uint32_t bit;
        const char16_t* id;
    };
    // These bits belong to the object flags and are numbered differently from the values in
    // EquipmentHelpName: 0x200000 is the road block here but the gloves there. The table order is
    // the display order, so flags 0x50000 list the chain saw before the fire extinguisher.
    static constexpr Carried kCarried[] = {
        {0x40000, u"ID_NAME_CHAIN SAW"},    {0x10000, u"ID_NAME_FIRE EXTINGUISHER"},
        {0x80000, u"ID_NAME_FIRE HOSE"},    {0x100000, u"ID_NAME_JUMP PAD"},
        {0x20000, u"ID_NAME_JAWS OF LIFE"}, {0x200000, u"ID_NAME_ROAD BLOCK"},
    };
    std::u16string list;
    for (const Carried& carried : kCarried)
    {
        if ((objectFlags & carried.bit) == 0)
            continue;
        if (!list.empty())
            list += u", ";
        list += Wide(Localised(BLWString(carried.id)));
    }
    return BLWString(list.c_str());
}

HelptextWindow::HelpEntry HelptextWindow::PersonEntry(const EPerson& person)
{
    struct Row
    {
        bool passes;
        const char* unit;
        const char* defaultEquipment;
    };
    // The order is the priority, since the first row that passes wins: a person passing both
    // HasFirefighterCommandsLowResistance and HasFirefighterCommands is shown as "FIREFIGHTER". If
    // no row passes, the entry stays empty.
    const Row rows[] = {
        {person.CanHeal(), "DOCTOR", ""},
        {person.IsParamedic(), "PARAMEDICS", ""},
        {person.CanCallDog(), "DOG LEADER", ""},
        {person.HasFirefighterCommandsLowResistance(), "FIREFIGHTER", "GLOVES"},
        {person.HasFirefighterCommands(), "FIREFIGHTERMASK", "GLOVES"},
        {person.CanOnlyExtinguish(), "FIREFIGHTERABC", "GLOVES"},
        {person.CanDive(), "DIVER", ""},
        {person.CanUseRoadBlock(), "POLICEMAN", "REDIRECTSIGN"},
        {person.CanGetFlashgrenade(), "SHOOTER", "HANDCUFFS"},
        {person.CanAimedShot(), "SHARP SHOOTER", "RIFLE"},
        {person.CanRepair(), "ENGINEER", ""},
    };
    const Row* chosen = nullptr;
    for (const Row& row : rows)
        if (row.passes)
        {
            chosen = &row;
            break;
        }
    HelpEntry entry;
    if (chosen == nullptr)
        return entry;
    const std::string unit = chosen->unit;
    entry.name = Ascii("ID_NAME_" + unit);
    // the equipment form: any of the fire fighters', the policeman's or the
    // shooter's tests, whichever name was chosen
    const bool equipmentForm = person.HasFirefighterCommandsLowResistance() ||
                               person.HasFirefighterCommands() || person.CanOnlyExtinguish() ||
                               person.CanUseRoadBlock() || person.CanGetFlashgrenade();
    if (!equipmentForm)
    {
        entry.purpose = Ascii("ID_PURPOSE_" + unit);
        entry.controls = Ascii("ID_CONTROLS_" + unit);
        entry.equipment = BLWString(u" ");
        return entry;
    }
    const int32_t held = person.GetEquipment();
    // Empty hands fall back to the row's default, while a held item without a help name gives an
    // empty string and thus the blank entry below. A policeman holding nothing gets
    // "ID_PURPOSE_POLICEMAN_REDIRECTSIGN"; with 0x4000 in hand it is
    // "ID_PURPOSE_POLICEMAN_MEGAPHONE".
    const std::string equipment = held != 0 ? EquipmentHelpName(held) : chosen->defaultEquipment;
    if (equipment.empty())
    {
        entry.purpose = BLWString(u" ");
        entry.controls = BLWString(u" ");
        entry.equipment = BLWString(u" ");
        return entry;
    }
    entry.purpose = Ascii("ID_PURPOSE_" + unit + "_" + equipment);
    entry.controls = Ascii("ID_CONTROLS_" + unit + "_" + equipment);
    entry.equipment = Ascii("ID_NAME_" + equipment);
    return entry;
}

HelptextWindow::HelpEntry HelptextWindow::VehicleEntry(int32_t functionType, uint32_t objectFlags)
{
    const std::string code = VehicleHelpCode(functionType);
    HelpEntry entry;
    entry.name = Ascii("ID_NAME_" + code);
    // Unlike the other three fields this is no id but a finished list, already localised and
    // joined with commas; it is empty when no carried bit is set.
    entry.equipment = CarriedEquipment(objectFlags);
    entry.purpose = Ascii("ID_PURPOSE_" + code);
    entry.controls = Ascii("ID_CONTROLS_" + code);
    return entry;
}

// Takes one word at a time off the front of the text and adds it to the current line while the
// result fits. Each round removes at least one character, so the loop ends for all inputs.
// Whatever is left in the line at the end is emitted, and an empty text gives no lines.
std::vector<BLWString> HelptextWindow::WrapText(const BLWString& text, float width, const Measure& measure)
{
    std::vector<BLWString> lines;
    const auto emit = [&lines](const std::u16string& line) { lines.push_back(BLWString(line.c_str())); };
    const auto widthOf = [&measure](const std::u16string& line)
    { return measure ? measure(BLWString(line.c_str())) : 0.0f; };
    std::u16string rest = Wide(text);
    std::u16string line;
    while (!rest.empty())
    {
        size_t end = 0;
        while (end < rest.size() && !IsBreak(rest[end]))
            ++end;
        std::u16string word;
        bool lineFeed = false;
        if (end == rest.size())
        {
            word = rest;
            rest.clear();
        }
        else if (rest[end] == u'\n')
        {
            word = rest.substr(0, end);
            lineFeed = true;
            rest.erase(0, end + 1);
        }
        else
        {
            // The break character stays with the word before it, so no punctuation or space is
            // lost: "Stop, now" is taken as "Stop,", then a single space, then "now".
            word = rest.substr(0, end + 1);
            rest.erase(0, end + 1);
        }

        const std::u16string candidate = line + word;
        const size_t escape = word.find(u"\\n");
        // A line exactly as wide as the limit still fits. With one unit per character and a width
        // of 8, "Fire truck" measures 10, so "Fire " is emitted and "truck" starts the next line.
        // If the very first word is too wide, an empty line is emitted before it; PageText adds no
        // text for it, but it still takes a place on the first page.
        if (widthOf(candidate) > width)
        {
            emit(line);
            line = word;
        }
        else if (escape == std::u16string::npos)
        {
            if (lineFeed)
            {
                emit(candidate);
                line.clear();
            }
            else
                line = candidate;
        }
        else if (word.size() == 2 || word.size() == 3)
        {
            // The word is little more than the escape itself, at most one character beside it, so
            // it is not split and the line ends with the whole word.
            emit(candidate);
            line.clear();
        }
        else
        {
            // The escape ends the line and stays in it, and what follows starts the next one:
            // "end\nNext " emits "end\n" and keeps "Next ". A real line feed, by contrast, was
            // already cut off above.
            emit(line + word.substr(0, escape) + u"\\n");
            line = word.substr(escape + 2);
        }
    }
    if (!line.empty())
        emit(line);
    return lines;
}

BLWString HelptextWindow::PageText(const std::vector<BLWString>& lines, int32_t page)
{
    std::u16string text;
    const int32_t first = page * kLinesPerPage;
    // Lines are joined with nothing between them, so only what the lines themselves contain
    // separates them. The second bound shortens the last page, and a page past the end gives an
    // empty text.
    for (int32_t i = first; i < first + kLinesPerPage && i < static_cast<int32_t>(lines.size()); ++i)
    {
        if (i == 0 && lines[0].IsEmpty())
            continue;
        text += Wide(lines[static_cast<size_t>(i)]);
    }
    return BLWString(text.c_str());
}

// ---- The window

bool HelptextWindow::Create()
{
    if (!Load(kLayout))
    {
        ConsolePrintf("?HelptextWindow.xml failed");
        return false;
    }
    mBack = FindIn<UIElement>(this, "btnBack");
    mNext = FindIn<UIElement>(this, "btnTextNext");
    mPrev = FindIn<UIElement>(this, "btnTextPrev");
    mMission = FindIn<UIElement>(this, "btnMission");
    mControls = FindIn<UIElement>(this, "btnControls");
    mBox = FindIn<UIElement>(this, "helptextbox");
    mUnitName = FindIn<UIStaticText>(this, "unithelpunitname");
    mUnitEquipment = FindIn<UIStaticText>(this, "unithelpunitequipment");
    mDescription = FindIn<UIStaticText>(this, "unitdescription");
    mEquipmentHeader = FindIn<UIStaticText>(this, "unithelpequipmentheader");
    mPageInfo = FindIn<UIStaticText>(this, "pageinfo");
    mPreview = FindIn<UIEntityPreview>(this, "v_bitmap_p");
    mVehiclePic = FindIn<UIStaticBitmap>(this, "vehiclePic");
    SetShown(mVehiclePic, false);
    if (UIElement* dialog = FindIn<UIElement>(this, "helptextdialog"))
    {
        dialog->SetPosX((UIRenderState::kVirtualWidth - dialog->GetWidth()) / 2.0f, false, true);
        dialog->SetPosY((UIRenderState::kVirtualHeight - dialog->GetHeight()) / 2.0f, false, true);
    }
    return true;
}

UIElement* HelptextWindow::GetButton(const char* id) const
{
    return FindIn<UIElement>(const_cast<HelptextWindow*>(this), id);
}

UIStaticText* HelptextWindow::GetText(const char* id) const
{
    return FindIn<UIStaticText>(const_cast<HelptextWindow*>(this), id);
}

void HelptextWindow::SetEnabled(UIElement* element, bool enabled)
{
    // Elements that are not general buttons are ignored, so the widgets can be kept as plain
    // UIElement pointers and passed in even when null.
    UIGeneralButton* button = element != nullptr ? element->AsGeneralButton() : nullptr;
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

void HelptextWindow::ShowPage()
{
    // Reads mTab and mPage, so callers change those first. It updates the next button but not the
    // previous one, which ShowTexts and OnEvent have to set themselves.
    const std::vector<BLWString>& lines = mTab == 0 ? mPurposeLines : mControlsLines;
    if (mDescription != nullptr)
        mDescription->SetText(PageText(lines, mPage));
    if (mPageInfo != nullptr)
    {
        const std::u16string counter = Wide(Localised(BLWString(u"ID_PAGE_TEXT"))) +
                                       Wide(BLWString::Formatted(u" %d / %d", mPage + 1, GetPages()));
        mPageInfo->SetText(BLWString(counter.c_str()));
    }
    // mPage counts from 0 and the counter shows it from 1: on page index 2 of 3 the text reads "3
    // / 3", and 2 + 1 < 3 fails, so the button is disabled.
    SetEnabled(mNext, mPage + 1 < GetPages());
}

void HelptextWindow::ShowTexts(const BLWString& purpose, const BLWString& controls)
{
    Measure measure = mMeasure;
    // A measure set on the window takes precedence over the text manager. If neither is there,
    // each width counts as 0.
    if (!measure)
        measure = [](const BLWString& text)
        {
            TextManager* texts = TextManager::GetInstance();
            return texts != nullptr ? texts->GetTextWidth(text) : 0.0f;
        };
    const float width = (mDescription != nullptr ? mDescription->GetWidth() : 0.0f) - kWrapMargin;
    // Both texts are wrapped up front, so switching tabs later only has to show other lines.
    mPurposeLines = WrapText(purpose, width, measure);
    mControlsLines = WrapText(controls, width, measure);
    mPurposeCount = static_cast<int32_t>(mPurposeLines.size());
    mControlsCount = static_cast<int32_t>(mControlsLines.size());
    mPurposePages = PageCount(mPurposeCount);
    mControlsPages = PageCount(mControlsCount);
    mTab = 0;
    mPage = 0;
    ShowPage();
    SetEnabled(mMission, false);
    SetEnabled(mControls, true);
    SetEnabled(mPrev, false);
    SetEnabled(mNext, mPurposePages > 1);
}

void HelptextWindow::ShowHelp(EPrototype* prototype, bool isVehicle)
{
    SlideIn(0.0f);
    mPerson = HelpEntry();
    mVehicle = HelpEntry();

    // the subject, and the temporary object made for a prototype
    std::unique_ptr<EPerson> tempPerson;
    // These own the object made from a prototype, while person and vehicle merely point at it or
    // at the selected unit. The owners must live until the entry has been built.
    std::unique_ptr<EVehicle> tempVehicle;
    const EPerson* person = nullptr;
    const EVehicle* vehicle = nullptr;
    const auto showInfoPicture = [this](EPrototype* of)
    {
        const CQorInfos* infos = CQorInfos::GetInstance();
        // The picture's name is the unit folder followed directly by "info.dds". If there is no
        // portrait record, the bitmap set earlier stays.
        const CQorInfos::PortraitRecord* record =
            infos != nullptr && of != nullptr ? infos->FindPortrait(of->GetFileName()) : nullptr;
        if (record != nullptr && mVehiclePic != nullptr)
            mVehiclePic->SetBitmap(BLWString::Formatted(u"%sinfo.dds", record->mUnitFolder.GetText()), false);
    };
    if (prototype != nullptr && isVehicle)
    {
        SetShown(mPreview, false);
        showInfoPicture(prototype);
        tempVehicle = std::make_unique<EVehicle>(prototype);
        vehicle = tempVehicle.get();
    }
    else if (prototype != nullptr)
    {
        SetShown(mVehiclePic, false);
        if (mPreview != nullptr)
            mPreview->SetPrototype(prototype, false, false);
        tempPerson = std::make_unique<EPerson>(prototype);
        person = tempPerson.get();
    }
    else if (const EScene* scene = EScene::GetInstance(); scene != nullptr && !scene->GetSelection().empty())
    {
        // Only the first selected object counts. If it is neither a person nor a vehicle, both
        // pointers stay null and the window opens with empty texts.
        EGenericObject* first = scene->GetSelection().front();
        EActor* actor = dynamic_cast<EActor*>(first);
        if (EPerson* selected = actor != nullptr ? EActor::AsPerson(actor) : nullptr)
        {
            person = selected;
            if (mPreview != nullptr)
                mPreview->SetPrototype(selected->GetPrototype(), false, false);
        }
        else if (EVehicle* selectedVehicle = actor != nullptr ? EActor::AsVehicle(actor) : nullptr)
        {
            vehicle = selectedVehicle;
            showInfoPicture(selectedVehicle->GetPrototype());
            SetShown(mVehiclePic, true);
        }
    }

    BLWString purpose;
    BLWString controls;
    if (person != nullptr)
    {
        mPerson = PersonEntry(*person);
        purpose = Localised(mPerson.purpose);
        controls = Localised(mPerson.controls);
        if (mUnitName != nullptr)
            mUnitName->SetTextId(mPerson.name);
        if (mUnitEquipment != nullptr)
            mUnitEquipment->SetTextId(mPerson.equipment);
        if (mEquipmentHeader != nullptr)
            mEquipmentHeader->SetTextId(BLWString(u"ID_UNITHELP_EQUIPMENT_HEADER"));
    }
    else if (vehicle != nullptr)
    {
        mVehicle = VehicleEntry(vehicle->GetFunctionType(), vehicle->GetFlags());
        purpose = Localised(mVehicle.purpose);
        controls = Localised(mVehicle.controls);
        if (mUnitName != nullptr)
            mUnitName->SetTextId(mVehicle.name);
        if (mUnitEquipment != nullptr)
            mUnitEquipment->SetTextId(mVehicle.equipment);
        if (mEquipmentHeader != nullptr)
            mEquipmentHeader->SetTextId(BLWString(u"ID_UNITHELP_CARRY_EQUIPMENT_HEADER"));
    }
    ShowTexts(purpose, controls);

    // From here on person and vehicle may point at a destroyed object, so they must not be
    // dereferenced; below, person is only compared with null.
    tempPerson.reset();
    tempVehicle.reset();

    // The game is paused only outside network games, and not on the first opening. CloseHelp tests
    // the same two conditions, so a change here has to be made there as well.
    if (!IsNetworkGame() && !mFirstOpening)
        if (CQorPausePage* page = CQorPausePage::GetInstance())
        {
            if (QOR::Game* game = QOR::Game::GetInstance())
                game->Pause(false, true);
            page->Show();
        }

    BringToFront();
    const bool showsPerson = person != nullptr;
    // This has the last word over the visibility set further up. With no subject at all the
    // preview is hidden and the vehicle picture is shown.
    SetShown(mPreview, showsPerson);
    SetShown(mVehiclePic, !showsPerson);
    Show();
}

void HelptextWindow::ShowTimedText(const BLWString& text, float seconds)
{
    (void)text;
    (void)seconds;
}

void HelptextWindow::CloseHelp()
{
    SlideOut();
    if (!IsNetworkGame() && !mFirstOpening)
        if (CQorPausePage* page = CQorPausePage::GetInstance())
        {
            page->Hide();
            if (QOR::Game* game = QOR::Game::GetInstance())
                game->Resume();
        }
    // Cleared only after the test above, so that closing the first opening, which did not pause
    // the game, does not resume it either.
    mFirstOpening = false;
    Hide();
}

bool HelptextWindow::OnEvent(const UIEvent& event)
{
    if (event.GetType() != kUIEventRelease || event.GetSource() == nullptr)
        return CQorSlidingDialog::OnEvent(event);
    const UIBase* source = event.GetSource();
    if (source == mBack && mBack != nullptr)
    {
        CloseHelp();
        return true;
    }
    if (source == mNext && mNext != nullptr)
    {
        // The previous button needs switching on only when leaving the first page. Nothing here
        // checks the upper end: ShowPage disables the next button on the last page, and that is
        // what keeps mPage in range.
        if (mPage == 0)
            SetEnabled(mPrev, true);
        ++mPage;
        ShowPage();
        return true;
    }
    if (source == mPrev && mPrev != nullptr)
    {
        // Going from page index 1 to 0 reaches the start, so the button is switched off; the test
        // below keeps mPage from falling under 0.
        if (mPage == 1)
            SetEnabled(mPrev, false);
        if (mPage > 0)
            --mPage;
        ShowPage();
        return true;
    }
    if ((source == mMission && mMission != nullptr) || (source == mControls && mControls != nullptr))
    {
        // The page restarts at 0 because the two texts may differ in length. The button of the tab
        // being shown is disabled and the other one enabled, which makes them act as a switch.
        mTab = source == mMission ? 0 : 1;
        mPage = 0;
        SetEnabled(mMission, mTab != 0);
        SetEnabled(mControls, mTab == 0);
        SetEnabled(mPrev, false);
        ShowPage();
        return true;
    }
    return CQorSlidingDialog::OnEvent(event);
}
