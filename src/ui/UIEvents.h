#pragma once
// The kinds of GUI events and the small event classes that carry them.
// Every event is built on the sender's stack and delivered at once through
// UIManager::SendEvent; a listener that destroys the sender (a dialog
// closing on its own button's event) is allowed, so senders check that they
// are still alive before they touch themselves again.

#include "ui/UIBase.h"

#include <cstdint>

enum UIEventKind : int32_t
{
    // left button pressed on a selectable (the click)
    kUIEventPress = 0,
    kUIEventDoubleClick = 1,
    // button released on the hovered selectable; carries the button index
    kUIEventRelease = 2,
    kUIEventTextChanged = 3,
    kUIEventSliderMoved = 4,
    kUIEventDialogOpened = 5,
    kUIEventDialogClosed = 6,
    kUIEventRightPress = 7,
    kUIEventMiddlePress = 8,
    kUIEventStateChanged = 9,
    kUIEventGame10 = 10,
    kUIEventTextEdit11 = 11,
    kUIEventTextEdit12 = 12,
    // a navigation action nothing consumed; carries the id and the value
    kUIEventAction = 13,
    kUIEventPageClosed = 14,
    kUIEventGame1000 = 1000,
    kUIEventGame1001 = 1001,
};

// Mouse button indices of the GUI.
enum UIMouseButton : int32_t
{
    kUIButtonLeft = 0,
    kUIButtonRight = 1,
    kUIButtonMiddle = 2,
};

// An event that carries nothing but its kind and its source.
class UIKindEvent : public UIEvent
{
public:
    UIKindEvent(int32_t kind, UIBase* source) : UIEvent(source), mKind(kind) {}
    int32_t GetType() const override { return mKind; }

private:
    int32_t mKind;
};

// Kind 2: a button released on the hovered selectable.
class UIReleaseEvent : public UIEvent
{
public:
    UIReleaseEvent(UIBase* source, int32_t button) : UIEvent(source), mButton(button) {}
    int32_t GetType() const override { return kUIEventRelease; }
    int32_t GetButton() const { return mButton; }

private:
    int32_t mButton;
};

// An input action: kind 13 when nothing consumed it, or kind 0 when it is
// offered to the hovered selectable's HandleAction. No source.
class UIActionEvent : public UIEvent
{
public:
    UIActionEvent(int32_t kind, int32_t actionId, float value)
        : mKind(kind), mActionId(actionId), mValue(value)
    {
    }
    int32_t GetType() const override { return mKind; }
    int32_t GetActionId() const { return mActionId; }
    float GetValue() const { return mValue; }

private:
    int32_t mKind;
    int32_t mActionId;
    float mValue;
};

// Kinds 1000 (scroll up) and 1001 (scroll down): the wheel's action with
// its value; the source is the element under the pointer (or null). Sent
// from the root down.
class UIWheelEvent : public UIEvent
{
public:
    UIWheelEvent(int32_t kind, float value, UIBase* overElement)
        : UIEvent(overElement), mKind(kind), mValue(value)
    {
    }
    int32_t GetType() const override { return mKind; }
    float GetValue() const { return mValue; }

private:
    int32_t mKind;
    float mValue;
};
