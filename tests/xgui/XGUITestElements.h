#pragma once
// Elements and a listener of the toolkit tests' own: they record what they
// are given, and use the input kinds a test tells them to.

#include "xgui/XGUIContainer.h"

#include <set>
#include <vector>

namespace xguitest
{

class RecordingListener : public XGUIListener
{
public:
    bool OnEvent(const XGUIEvent& event) override
    {
        events.push_back(event);
        return answer;
    }
    int Count(int32_t type) const
    {
        int n = 0;
        for (const XGUIEvent& e : events)
            n += e.type == type;
        return n;
    }
    std::vector<XGUIEvent> events;
    bool answer = false;
};

// Records its input and its draws; uses the kinds in `uses`.
class TestElement : public XGUIElement
{
public:
    TestElement() = default;
    TestElement(const XGUIRect& rect, const char* caption) : XGUIElement(rect, BLString(caption)) {}

    void Draw() override { ++draws; }
    bool HandleInput(const XGUIEvent& event) override
    {
        inputs.push_back(event);
        return uses.count(event.type) > 0;
    }
    bool IsFocusable() const override { return focusable; }
    void OnParentResized() override { ++parentResized; }
    int Count(int32_t type) const
    {
        int n = 0;
        for (const XGUIEvent& e : inputs)
            n += e.type == type;
        return n;
    }

    std::vector<XGUIEvent> inputs;
    std::set<int32_t> uses;
    bool focusable = false;
    int draws = 0;
    int parentResized = 0;
};

// A container whose client area is its rectangle moved in by `inset`
// (a window's frame), recording its input like TestElement.
class TestBox : public XGUIContainer
{
public:
    TestBox(const XGUIRect& rect, const char* caption, float frame = 0.0f)
        : XGUIContainer(rect, BLString(caption)), inset(frame)
    {
        UpdateLayout();
    }

    void UpdateLayout() override
    {
        mClientRect =
            XGUIRect{mRect.x + inset, mRect.y + inset, mRect.w - 2.0f * inset, mRect.h - 2.0f * inset};
    }
    void Draw() override
    {
        ++draws;
        DrawChildren();
    }
    bool HandleInput(const XGUIEvent& event) override
    {
        inputs.push_back(event);
        if (event.type == XGUIEvent::kHotkey)
            return usesHotkey;
        return uses.count(event.type) > 0;
    }
    int Count(int32_t type) const
    {
        int n = 0;
        for (const XGUIEvent& e : inputs)
            n += e.type == type;
        return n;
    }

    float inset = 0.0f;
    std::vector<XGUIEvent> inputs;
    std::set<int32_t> uses;
    bool usesHotkey = false;
    int draws = 0;
};

} // namespace xguitest
