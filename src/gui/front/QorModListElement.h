#pragma once
// One row of the modifications list: the icon (the default icon when the
// entry's cannot be loaded), the name in the normal style or, for the
// selected compatible entry, in the selected style over its background, and
// a select button that only a compatible entry enables.

#include "ui/UIList.h"

class UIGeneralButton;
class UIStaticBitmap;
class UIStaticText;

class UIQorModListElement : public UIListElement
{
public:
    static constexpr const char16_t* kDefaultIcon = u"base:gui/MainMenu/mm_icon_moddefault.dds";

    UIQorModListElement() = default;

    // UIBase
    bool OnLoaded() override;
    bool OnEvent(const UIEvent& event) override;
    const char* GetClassName() const override { return "UIQorModListElement"; }
    // UIListElement
    void SetData(UIList* list, int32_t item, int32_t row, bool selected) override;

    UIGeneralButton* GetSelectButton() const { return mSelect; }
    UIStaticBitmap* GetIcon() const { return mIcon; }
    UIStaticText* GetNameNormal() const { return mNameNormal; }
    UIStaticText* GetNameSelected() const { return mNameSelected; }
    UIElement* GetSelectedBackground() const { return mSelectedBackground; }

private:
    void FindChildren();

    UIGeneralButton* mSelect = nullptr;
    UIStaticBitmap* mIcon = nullptr;
    UIStaticText* mNameNormal = nullptr;
    UIStaticText* mNameSelected = nullptr;
    UIElement* mSelectedBackground = nullptr;
};
