#pragma once
// A scrolling log of text lines: a text window (a box that clips), a content
// box inside it that holds the lines and moves up and down, a slider beside
// it, and a template from which every line is loaded.
//
// Layout sub-elements: "textwindow" (a box; required), "texttemplate" (the
// static text every line is made from; required) and "slider" (required);
// attributes "maxnumlines" (0: no limit), "linespace" (gap between lines,
// default 4) and "fixedknobsize". The newest line shows at the bottom; the
// slider shows only while the lines overflow the window, and the wheel
// scrolls the text while the pointer is over it.

#include "ui/UIContainer.h"

#include <memory>
#include <vector>

class BLXmlElement;
class BLXmlNode;
class UIStaticText;
class UISlider;

class UIQorScrollText : public UIContainer
{
public:
    // One wheel notch moves the slider this far.
    static constexpr float kWheelStep = 0.05f;

    UIQorScrollText();
    ~UIQorScrollText() override;

    // UIBase
    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    bool SetDefaults() override;
    const char* GetClassName() const override { return "UIQorScrollText"; }
    // The wheel (kinds 1000 up and 1001 down) over this element's
    // descendants, and the wheel's action sent to this element itself;
    // everything else goes to the children.
    bool OnEvent(const UIEvent& event) override;

    // UIElement: the content follows the slider.
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;

    // Appends a line in the colour; the oldest goes when the limit is
    // reached. Nothing without all the parts.
    void AddText(const BLWString& text, const BLColor& color);
    // The localised text of the id, in opaque white.
    void AddTextId(const BLWString& id);
    // Every line goes; the slider and the content stay where they are.
    void Clear() override;
    // 0 shows the oldest lines, 1 the newest.
    void SetScroll(float value);
    bool IsScrollable() const { return mOverflow > 0.0f; }

    UIContainer* GetTextWindow() const { return mTextWindow; }
    UIContainer* GetContent() const { return mContent; }
    UISlider* GetSlider() const { return mSlider; }
    const std::vector<UIStaticText*>& GetLines() const { return mLines; }
    int32_t GetMaxNumLines() const { return mMaxNumLines; }
    float GetLineSpace() const { return mLineSpace; }
    float GetContentHeight() const { return mContentHeight; }
    float GetOverflow() const { return mOverflow; }

private:
    void LayOutLines();

    // the children are owned by the tree; these only point at them
    UIContainer* mTextWindow = nullptr;
    UISlider* mSlider = nullptr;
    UIContainer* mContent = nullptr;
    // a copy of the template node; mTextTemplate is its element
    std::unique_ptr<BLXmlNode> mTemplateCopy;
    const BLXmlElement* mTextTemplate = nullptr;
    std::vector<UIStaticText*> mLines;
    bool mFixedKnobSize = false;
    int32_t mMaxNumLines = 0;
    float mLineSpace = 4.0f;
    float mContentHeight = 0.0f;
    float mOverflow = 0.0f;
};
