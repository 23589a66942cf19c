#pragma once
// The scrolling list: a window of a fixed number of rows over a data set
// of any size. The rows are built once from the layout's "element"
// template; every draw binds the visible items to the rows, hides the rows
// past the end, keeps the scroll position and the selection in bounds and
// keeps the slider or the "prev" / "next" buttons in step. The list holds
// no data: a concrete list answers how many items there are and which row
// class to build, and its row class (a UIListElement) draws the item it is
// bound to.

#include "ui/UIContainer.h"

#include <cstdint>
#include <vector>

class BLXmlElement;
class UIGeneralButton;
class UIList;
class UISlider;

class UIListElement : public UIContainer
{
public:
    UIListElement() = default;

    // Binds the row to an item; rows override it to fill themselves from
    // the list's data and then call this.
    virtual void SetData(UIList* list, int32_t item, int32_t row, bool selected);

    int32_t GetItemIndex() const { return mItemIndex; }
    bool IsItemSelected() const { return mSelected; }

protected:
    int32_t mItemIndex = -1;
    bool mSelected = false;
};

class UIList : public UIContainer
{
public:
    // The most rows a layout may ask for; more is a damaged layout.
    static constexpr int32_t kMaxDisplayElements = 1000;
    // A content top edge at or below this is unset.
    static constexpr float kUnsetTopEdge = -1e11f;

    UIList() = default;
    ~UIList() override = default;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIList"; }
    bool OnEvent(const UIEvent& event) override;

    // UIElement
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;

    // The registered class name of the rows.
    virtual const char* GetElementClassName(int32_t kind) const = 0;
    // Asked for every new row before it is added; false stops the set-up.
    virtual bool AcceptElement(UIListElement* /*element*/) { return true; }
    virtual int32_t GetItemCount() const = 0;

    // Clamps the window and the selection, steps the slider and rebinds
    // the visible rows that changed (all of them with `force`).
    void UpdateSlider(int32_t force);
    void SetFirstVisible(int32_t item);
    void Scroll(int32_t delta);
    // Without "canselect" nothing happens.
    int32_t SetSelection(int32_t item);
    void ClearSelection();
    // Rebinds the item's row when it is visible.
    void RefreshItem(int32_t item);

    int32_t GetFirstVisible() const { return mFirstVisible; }
    int32_t GetSelection() const { return mSelected; }
    int32_t GetDisplayCount() const { return static_cast<int32_t>(mElements.size()); }
    UIListElement* GetRow(int32_t row) const { return mElements[static_cast<size_t>(row)]; }
    float GetElementHeight() const { return mElementHeight; }
    float GetContentTopEdge() const { return mContentTopEdge; }
    bool CanSelect() const { return mCanSelect; }
    UISlider* GetSlider() const { return mSlider; }
    UIGeneralButton* GetPrev() const { return mPrev; }
    UIGeneralButton* GetNext() const { return mNext; }

protected:
    // For rows whose children are placed from the row's offset: each row's
    // step down goes into its offset, so its children come along.
    void StepRowsByOffset();

    float mElementHeight = -1.0f;
    float mContentTopEdge = -1e12f;
    int32_t mNumDisplayElements = -1;
    UIGeneralButton* mPrev = nullptr;
    UIGeneralButton* mNext = nullptr;
    UISlider* mSlider = nullptr;
    bool mSliderUpdating = false;
    bool mFixedKnobSize = false;
    std::vector<UIListElement*> mElements;
    int32_t mFirstVisible = 0;
    bool mCanSelect = false;
    bool mEnforceSelection = false;
    bool mEnforceSelectionInDisplay = false;
    int32_t mSelected = -1;
    // The template, valid only while the list loads (its document goes
    // afterwards).
    const BLXmlElement* mElementTemplate = nullptr;
};
