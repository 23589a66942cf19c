#pragma once
// An element that holds and owns other elements, in slots that start at 32,
// grow by 32 and are reused once freed (they are never compacted). Children
// are drawn in slot order, each clipped to its rectangle inside the
// container's client area, and hit-tested in reverse order, so the child
// drawn last is found first. `attached` is a child whose visibility follows
// the container's (the desktop's menu bar).

#include "xgui/XGUIElement.h"

#include <vector>

class XGUIContainer : public XGUIElement
{
public:
    static constexpr int32_t kSlotStep = 32;

    XGUIContainer();
    XGUIContainer(const XGUIRect& rect, const BLString& caption);
    // Deletes every child still held; children listening to the embedded
    // child listener lose it first.
    ~XGUIContainer() override;

    void SetRect(const XGUIRect& rect) override;
    void SetParent(XGUIContainer* parent) override;
    void SetVisible(bool visible) override;
    void MoveBy(float dx, float dy) override;
    void ResizeBy(float dw, float dh) override;
    XGUIElement* HitTest(float x, float y) override;
    void Update() override;
    void SetListener(XGUIListener* listener) override;

    virtual void DrawChildren();
    virtual std::vector<XGUIElement*>* GetChildArray() { return &mChildren; }
    virtual void SetChildAt(int32_t index, XGUIElement* child);
    // Null is ignored; the child's slot is the first free one.
    virtual XGUIElement* AddChild(XGUIElement* child);
    // Every slot of the child emptied; the child is no longer owned.
    virtual void RemoveChild(XGUIElement* child);
    virtual void SetAttached(XGUIElement* element);
    virtual XGUIElement* GetAttached() const { return mAttached; }
    // The next child after `from`, cyclically, that is focusable, active
    // and visible; null when none.
    virtual XGUIElement* FindNextFocusable(XGUIElement* from);
    // The child before `from`, cyclically, that is focusable (whatever its
    // state); `from` when none.
    virtual XGUIElement* FindPrevFocusable(XGUIElement* from);
    virtual int32_t GetChildSlotCount() const { return static_cast<int32_t>(mChildren.size()); }
    virtual XGUIElement* GetChild(int32_t index) const;

    // The first child whose caption equals the text, ignoring case.
    XGUIElement* FindChildByText(const BLString& text) const;
    XGUIListener* GetChildListener() { return &mChildListener; }
    // The slot of the child; -1 when it is none.
    int32_t FindSlot(const XGUIElement* child) const;

protected:
    void MoveChildren(float dx, float dy);

    XGUIListener mChildListener;
    std::vector<XGUIElement*> mChildren;
    XGUIElement* mAttached = nullptr;
};
