#pragma once
// The window that explains one unit: a person type or a vehicle type, with
// its name, its equipment, a picture (a turning preview of a person, the
// "info" picture of a vehicle) and two paged texts, its purpose and its
// controls, 12 lines a page. All texts come from the string table under ids
// built from the unit's help name. Opening it pauses a single-player game
// (but for the very first opening) until it is closed.
//
// Layout "base:gui/HelptextWindow/HelptextWindow.xml". One instance at a
// time, reached through GetInstance. Main thread only.

#include "gui/front/QorSlidingDialog.h"

#include <cstdint>
#include <functional>
#include <vector>

class EPerson;
class EPrototype;
class UIEntityPreview;
class UIStaticBitmap;
class UIStaticText;

class HelptextWindow : public CQorSlidingDialog
{
public:
    static constexpr const char* kLayout = "base:gui/HelptextWindow/HelptextWindow.xml";
    static constexpr int32_t kLinesPerPage = 12;
    // The wrap width is the description's width less this.
    static constexpr float kWrapMargin = 25.0f;

    // The four text ids of one unit (the equipment of a vehicle is already
    // a localised list).
    struct HelpEntry
    {
        BLWString name;
        BLWString equipment;
        BLWString purpose;
        BLWString controls;
    };
    using Measure = std::function<float(const BLWString& text)>;

    HelptextWindow();
    ~HelptextWindow() override;

    static HelptextWindow* GetInstance();

    // The rules, open for tests.
    static HelpEntry PersonEntry(const EPerson& person);
    static HelpEntry VehicleEntry(int32_t functionType, uint32_t objectFlags);
    static const char* EquipmentHelpName(int32_t equipment);
    static const char* VehicleHelpCode(int32_t functionType);
    // The localised names of the carried equipment bits, joined by ", ".
    static BLWString CarriedEquipment(uint32_t objectFlags);
    static std::vector<BLWString> WrapText(const BLWString& text, float width, const Measure& measure);
    // Lines [page * 12, page * 12 + 11] joined; line 0 skipped when empty.
    static BLWString PageText(const std::vector<BLWString>& lines, int32_t page);
    static int32_t PageCount(int32_t lines) { return (lines - 1) / kLinesPerPage + 1; }

    const char* GetClassName() const override { return "HelptextWindow"; }
    bool Create() override;
    bool OnEvent(const UIEvent& event) override;

    // Fills and opens the window for the prototype, or for the first
    // selected object without one.
    void ShowHelp(EPrototype* prototype, bool isVehicle);
    // An empty operation in this build.
    void ShowTimedText(const BLWString& text, float seconds);
    // The back button's step: closed, the game resumed (not after the first
    // opening, not in a network game).
    void CloseHelp();

    // Words are measured with this (default: the text manager's font).
    void SetMeasure(Measure measure) { mMeasure = std::move(measure); }

    int32_t GetTab() const { return mTab; }
    int32_t GetPage() const { return mPage; }
    int32_t GetPages() const { return mTab == 0 ? mPurposePages : mControlsPages; }
    const std::vector<BLWString>& GetPurposeLines() const { return mPurposeLines; }
    const HelpEntry& GetPersonEntry() const { return mPerson; }
    const HelpEntry& GetVehicleEntry() const { return mVehicle; }
    bool IsFirstOpening() const { return mFirstOpening; }
    UIElement* GetButton(const char* id) const;
    UIStaticText* GetText(const char* id) const;

private:
    void ShowTexts(const BLWString& purpose, const BLWString& controls);
    void ShowPage();
    void SetEnabled(UIElement* button, bool enabled);

    int32_t mTab = 0;
    UIElement* mBack = nullptr;
    UIElement* mNext = nullptr;
    UIElement* mPrev = nullptr;
    UIElement* mMission = nullptr;
    UIElement* mControls = nullptr;
    UIElement* mBox = nullptr;
    UIStaticText* mUnitName = nullptr;
    UIStaticText* mUnitEquipment = nullptr;
    UIStaticText* mDescription = nullptr;
    UIStaticText* mEquipmentHeader = nullptr;
    UIStaticText* mPageInfo = nullptr;
    UIEntityPreview* mPreview = nullptr;
    UIStaticBitmap* mVehiclePic = nullptr;
    HelpEntry mPerson;
    HelpEntry mVehicle;
    std::vector<BLWString> mPurposeLines;
    std::vector<BLWString> mControlsLines;
    int32_t mPurposeCount = 0;
    int32_t mControlsCount = 0;
    int32_t mPurposePages = 1;
    int32_t mControlsPages = 1;
    int32_t mPage = 0;
    bool mFirstOpening = true;
    Measure mMeasure;
};
