#pragma once
// The HUD's command bar: the commands the selected units share, in the
// order of their command tables, one button each (only commands of negative
// automatic priority show theirs), and the current command, which the next
// click into the world issues. The same build, run every frame by the game
// controller for the point under the cursor, picks the automatic command
// for what lies there.
//
// The bar has no layout of its own: Create finds its 50 "button%d", its 10
// "buttonEqu%d" and "boxCommands" among the info bar's children, so the
// info bar is made first; every operation skips a missing button. The
// commands belong to the command manager; the bar keeps a catalogue of
// them, built once and reset at every build. One instance at a time, reached
// through GetInstance; the game reaches it through its command bar hooks,
// which InstallHooks sets. Main thread only.

#include "game/commands/interface/InterfaceHooks.h"
#include "gui/front/QorSlidingDialog.h"
#include "platform/kit/KitMath.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class ECommand;
class EGenericObject;
class UIGeneralButton;

class CQorActions : public CQorSlidingDialog
{
public:
    static constexpr int32_t kButtonCount = 50;
    static constexpr int32_t kEquipmentButtonCount = 10;
    // The button states.
    static constexpr int32_t kStateNormal = 0;
    static constexpr int32_t kStateDisabled = 1;
    static constexpr int32_t kStateTarget = 2;
    static constexpr int32_t kStateHidden = 3;
    // The buttons' left edge and their spacing.
    static constexpr float kFirstButtonX = 10.0f;
    static constexpr float kButtonStep = 52.0f;

    // The listed commands by position; equal keys keep insertion order.
    using CommandList = std::multimap<int32_t, ECommand*>;

    CQorActions();
    ~CQorActions() override;
    CQorActions(const CQorActions&) = delete;
    CQorActions& operator=(const CQorActions&) = delete;

    // The bar of the moment, or null.
    static CQorActions* GetInstance();
    // Sets the game's command bar hooks; they reach the instance of the
    // moment and answer as if there were no bar without one.
    static void InstallHooks();
    static void RemoveHooks();
    static bool HooksInstalled();

    // UIBase
    const char* GetClassName() const override { return "CQorActions"; }
    bool OnEvent(const UIEvent& event) override;
    // UIElement
    void Show() override;
    void Hide() override;
    // CQorSlidingDialog
    void ShowInstantly() override;
    // The bar has no slide of its own (it moves with the info bar that holds
    // its buttons): snapping it closed leaves it shown, else nothing would
    // ever be listed.
    void SnapClosed() override;

    // False while the navigator does not exist; else the buttons and the
    // box are looked up in the info bar's dialog.
    bool Create() override;
    // The same lookups in the given container (the info bar's dialog).
    bool CreateIn(UIElement* host);

    // Recomputes the listed commands, their states, the picked target and
    // the current command from the selection and the screen point ((-1, -1):
    // none). Answers the target commands when returnTargetCommands is not 0,
    // else the listed ones.
    const std::vector<ECommand*>& BuildCommandList(float screenX, float screenY, float returnTargetCommands,
                                                   bool unitsAreTargets);
    // The game cursor's look-up at the screen point: the build for the
    // point (its target commands), the automatic command becoming current.
    // A current command waits on the HUD for the click in the world: while
    // the cursor rests on a HUD element, or a pressed one holds it (a
    // command button between its press and its release), nothing is built,
    // the command stays and the answer is empty.
    const std::vector<ECommand*>& LookUpAtCursor(float screenX, float screenY, bool unitsAreTargets);
    // The current command against what lies at the screen point; drops the
    // current command when no selected unit can use it any more.
    bool CheckCurrentCommandAt(float screenX, float screenY);
    // Every commandable selected unit accepts the command for the target.
    bool CanIssueToSelection(ECommand* command, EGenericObject* target, int32_t childId, bool variant);
    void SetCurrentCommand(ECommand* command);
    // A carried person stands for its carrier, a person bound by its link
    // to another object for that object; it replaces the person in the
    // selection. Out receives the object whose command table counts.
    // Answers whether that object is commandable.
    static bool ResolveCommandUnit(EGenericObject* unit, EGenericObject** out);
    bool IsOverCommandBox(float x, float y) const;
    // The listed command of that name (any case) blinks.
    void HighlightCommandByName(const char* name);
    void UpdateButtons(bool reset);
    // Empties the lists and drops the current command.
    void Reset();
    // Picks what lies at the screen point: the traced object and its child,
    // unless the ground point is more than 50 units higher.
    static void Pick(float screenX, float screenY, EGenericObject** object, int32_t* childId,
                     kit::Vector* position);

    // The bar as the scripts see it: the buttons they enable and select,
    // the equipment group's mark and the option byte.
    HudCommandBar& GetScriptView() { return mScriptView; }
    ECommand* GetCurrentCommand() const { return mCurrentCommand; }
    EGenericObject* GetPickedObject() const { return mPickedObject; }
    int32_t GetPickedChildId() const { return mPickedChildId; }
    const kit::Vector& GetPickedPosition() const { return mPickedPosition; }
    void SetPickedPosition(const kit::Vector& position) { mPickedPosition = position; }
    bool GetUnitsTargetThemselves() const { return mUnitsTargetThemselves; }
    void SetUnitsTargetThemselves(bool on) { mUnitsTargetThemselves = on; }
    const CommandList& GetListedCommands() const { return mListed; }
    int32_t GetListedCount() const { return mListedCount; }
    const std::vector<ECommand*>& GetTargetCommands() const { return mTargetCommands; }
    int32_t GetState(int32_t index) const { return mStates[static_cast<size_t>(index)]; }
    UIGeneralButton* GetButton(int32_t index) const { return mButtons[static_cast<size_t>(index)]; }
    // One of the command buttons (they belong to the info bar's layout,
    // which hands their events on).
    bool HasButton(const UIBase* element) const;
    int32_t GetHighlightedIndex() const { return mHighlighted; }
    void SetHighlightedIndex(int32_t index) { mHighlighted = index; }
    void SetHighlightedEquipmentIndex(int32_t index) { mHighlightedEquipment = index; }

private:
    struct CatalogueRecord
    {
        int32_t mCount = 0;
        int32_t mPosition = 0;
    };

    void UntoggleAll();
    // The listed command at a button index, or null.
    ECommand* ListedAt(int32_t index) const;
    void BuildCatalogue();

    std::array<UIGeneralButton*, kButtonCount> mButtons{};
    std::array<UIGeneralButton*, kEquipmentButtonCount> mEquipmentButtons{};
    std::array<int32_t, kButtonCount> mStates{};
    UIElement* mBox = nullptr;
    CommandList mListed;
    int32_t mListedCount = 0;
    std::vector<ECommand*> mTargetCommands;
    // Catalogue order is the command manager's registry order.
    std::vector<ECommand*> mCatalogueOrder;
    std::map<const ECommand*, CatalogueRecord> mCatalogue;
    bool mCatalogueBuilt = false;
    kit::Vector mPickedPosition{0.0f, 0.0f, 0.0f, 1.0f};
    EGenericObject* mPickedObject = nullptr;
    int32_t mPickedChildId = 0;
    bool mUnitsTargetThemselves = false;
    ECommand* mCurrentCommand = nullptr;
    int32_t mHighlighted = -1;
    int32_t mHighlightedEquipment = -1;
    HudCommandBar mScriptView;
    // The identifiers of the units selected at the last button reset: a
    // unit that went and a new one made at its address never compare equal.
    std::vector<int32_t> mSnapshot;
    // What BuildCommandList answers with.
    std::vector<ECommand*> mAnswer;
};
