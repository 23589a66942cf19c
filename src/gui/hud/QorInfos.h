#pragma once
// The info bar: the sliding panel at the bottom of the in-game screen that
// describes one person or vehicle, the info object. It shows a portrait, a
// name line that swings when it is too long, a state bar (energy, injury or
// death), status icons (dead, transportable, needs repair, contamination),
// the seats of a vehicle and, for a rescuer, the panel of what it is busy
// with. An empty open bar closes itself after 4 seconds.
//
// The bar also owns the portrait table of "mod:Specs/portraits.xml", which
// other dialogs read through FindPortrait. The info object is held by its
// identifier and looked up every frame, so an object that left the scene is
// never touched. One instance at a time, reached through GetInstance; the
// game reaches it through hooks that InstallHooks sets. Main thread only.

#include "ge_baselib/BLWString.h"
#include "gui/front/QorSlidingDialog.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class EGenericObject;
class EPerson;
class EVehicle;
class UIElement;
class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

class CQorInfos : public CQorSlidingDialog
{
public:
    static constexpr int32_t kSeatCount = 12;
    static constexpr const char* kLayout = "base:gui/infobar/infobar.xml";
    static constexpr const char* kPortraitFile = "mod:Specs/portraits.xml";
    static constexpr float kWidth = 383.0f;
    static constexpr float kClosedFromBottom = 58.0f;
    static constexpr float kOpenFromBottom = 213.0f;
    static constexpr float kSlideTime = 0.15f;
    static constexpr float kCloseDelay = 4.0f;
    // The name line's speed in virtual units per second.
    static constexpr float kScrollSpeed = 5.0f;
    // The share of the maximum life from which a patient may be transported.
    static constexpr float kTransportableShare = 0.75f;
    // The ECG curves: their start, their step and scroll speed, and how long
    // a sample loops before it is cut.
    static constexpr float kEcgStart = -921.6f;
    static constexpr float kEcgStep = 409.6f;
    static constexpr float kEcgSpeed = 55.0f;
    static constexpr float kEcgCurveWidth = 512.0f;
    static constexpr float kEcgCurveHeight = 72.0f;
    static constexpr double kEcgSampleSeconds = 5.7;

    struct PortraitRecord
    {
        BLWString mBigName;
        // The picture that loaded (empty: none).
        BLWString mPortrait;
        BLWString mNameTextId;
        BLWString mTooltipTextId;
        BLWString mUnitFolder;
    };

    CQorInfos();
    ~CQorInfos() override;
    CQorInfos(const CQorInfos&) = delete;
    CQorInfos& operator=(const CQorInfos&) = delete;

    static CQorInfos* GetInstance();
    // The object, click, session and game hooks that reach the info bar.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

    // UIBase
    const char* GetClassName() const override { return "CQorInfos"; }
    bool OnEvent(const UIEvent& event) override;
    // UIElement
    void Update() override;
    void Show() override;
    // UIDialog: the layout, its elements, the slide and the portraits.
    bool Create() override;

    // The portrait table of the file (a device path): "portrait" children in
    // order, the first record of a key kept.
    void LoadPortraits(const char* path);
    const PortraitRecord* FindPortrait(const BLWString& key) const;
    int32_t GetPortraitCount() const { return static_cast<int32_t>(mPortraits.size()); }
    // The portrait key of a person's equipment value; empty for none.
    static const char* EquipmentKey(int32_t equipment);

    void SetInfoObject(EGenericObject* object, bool force);
    void ShowObject(EGenericObject* object);
    void UpdateStatus();
    void ToggleOpen();
    EGenericObject* GetInfoObject() const;

    // The info line's four parts.
    // A part changes only when the new value differs ignoring case, and the
    // line is rebuilt then.
    void SetNameText(const BLWString& id) { SetLinePart(mNameText, id); }
    void ClearNameText() { SetNameText(BLWString()); }
    void SetCommandText(const BLWString& id) { SetLinePart(mCommandText, id); }
    void ClearCommandText() { SetCommandText(BLWString()); }
    void SetDetailText(const BLWString& id) { SetLinePart(mDetailText, id); }
    void ClearDetailText() { SetDetailText(BLWString()); }
    void SetOwnerName(const BLWString& name) { SetLinePart(mOwnerName, name); }
    void ClearOwnerName() { SetOwnerName(BLWString()); }
    void UpdateInfoLine();
    const BLWString& GetDetailText() const { return mDetailText; }
    const BLWString& GetNameText() const { return mNameText; }
    const BLWString& GetOwnerName() const { return mOwnerName; }
    int32_t GetScrollMode() const { return mScrollMode; }
    float GetEcgA() const { return mEcgA; }

    bool IsClosePending() const { return mClosePending; }
    float GetCloseCountdown() const { return mCloseCountdown; }
    // An element of the layout by its path of ids ("dlg/selection/dead"),
    // null when absent.
    UIElement* FindElement(const std::string& path) const;
    // The contamination picture of the selection or the info panel.
    const BLWString& GetContamFile(bool info) const
    {
        return info ? mInfo.contamFile : mSelection.contamFile;
    }

private:
    struct Panel
    {
        UIElement* root = nullptr;
        UIStaticBitmap* portrait = nullptr;
        UIElement* state = nullptr;
        float stateHeight = 0.0f;
        float stateBottom = 0.0f;
        UIElement* dead = nullptr;
        UIElement* transportOn = nullptr;
        UIElement* transportOff = nullptr;
        UIElement* transport = nullptr;
        UIElement* heliOn = nullptr;
        UIElement* heliOff = nullptr;
        UIElement* heli = nullptr;
        UIStaticBitmap* contam = nullptr;
        // the picture the contamination icon shows (empty: none)
        BLWString contamFile;
    };
    struct Seat
    {
        UIGeneralButton* button = nullptr;
        UIElement* bar = nullptr;
        int32_t objectId = -1;
        float bottom = 0.0f;
        float height = 0.0f;
    };

    bool IsBarHidden() const;
    void SetLinePart(BLWString& part, const BLWString& value);
    void FindPanel(UIElement* root, Panel& panel, bool info);
    void FindSeats(UIElement* root, std::array<Seat, kSeatCount>& seats);
    void HideStatus(Panel& panel);
    static void SetBar(UIElement* bar, float height, float bottom, float fraction, float r, float g, float b);
    static void SetVisible(UIElement* element, bool visible);
    void ShowPortrait(UIStaticBitmap* target, const BLWString& file);
    // The carrier that stands for the person; null when an id names none.
    static EPerson* ResolvePerson(EPerson* person);
    void ShowVehicle(EVehicle& vehicle);
    void ShowPerson(EPerson& person);
    void UpdatePersonBar(EPerson& person, Panel& panel, bool dogException);
    void UpdateContamination(const EPerson& person, Panel& panel);
    void UpdateVehicle(EVehicle& vehicle);
    // A seat's three looks from a unit folder's "icon_infobar_*" pictures.
    static void SetUnitSeatImages(UIGeneralButton& button, const BLWString& folder);
    // A seat's looks for a person without a unit picture of its own.
    static void SetGenericSeatImages(UIGeneralButton& button, const EPerson& person);
    bool HandleSeatClick(const UIEvent& event);
    // The monitor of a treated patient: the two scrolling curves and the
    // heartbeat or flat-line sound.
    void UpdateEcg(const EPerson& patient);
    void StopEcgSound();

    int32_t mScrollMode = 0;
    float mOverflow = 0.0f;
    float mScrollX = 0.0f;
    std::map<std::u16string, std::unique_ptr<PortraitRecord>> mPortraits;
    UIElement* mDlg = nullptr;
    Panel mSelection;
    Panel mInfo;
    UIElement* mPassengers = nullptr;
    UIElement* mTransports = nullptr;
    std::array<Seat, kSeatCount> mPassengerSeats{};
    std::array<Seat, kSeatCount> mTransportSeats{};
    UIElement* mEkg = nullptr;
    UIElement* mRepair = nullptr;
    UIElement* mVehicleRepair = nullptr;
    UIElement* mVehicleRepairOn = nullptr;
    UIStaticText* mInfoText = nullptr;
    UIElement* mInfoBox = nullptr;
    UIElement* mInfoBoxOuter = nullptr;
    UIElement* mHelp = nullptr;
    UIElement* mOpen = nullptr;
    UIElement* mClose = nullptr;
    int32_t mRelatedPersonId = -1;
    int32_t mRelatedVehicleId = -1;
    int32_t mInfoObjectId = -1;
    BLWString mNameText;
    BLWString mCommandText;
    BLWString mDetailText;
    BLWString mOwnerName;
    // the ECG: the curves' scroll positions, the sample playing and when it
    // started, whether it was cut
    float mEcgA = kEcgStart;
    float mEcgB = kEcgStart;
    int32_t mEcgSound = 0;
    bool mEcgHeartbeat = false;
    bool mEcgCut = false;
    double mEcgStartTime = 0.0;
    bool mClosePending = false;
    float mCloseCountdown = kCloseDelay;
};
