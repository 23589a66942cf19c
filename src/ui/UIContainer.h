#pragma once
// The element that holds elements: an ordered list of children (the first
// is frontmost: drawn first with the lowest order number and hit-tested
// first) and the defines of its layout, both owned.
//
// Child elements are made from the layout's sub-elements by tag ("Box"
// makes the class registered as "UIBox"); an "if" node with "platform"
// "win" adds its content as if written in place, "xbox" skips it. A child
// that fails to load is dropped and its siblings load on; a tag that names
// no class is a nested node, which the container refuses unless its class
// accepts it.
//
// Update works on a snapshot of the children taken at its start: children
// added meanwhile update from the next frame on, and a child removed or
// destroyed meanwhile is skipped.

#include "ui/UIElement.h"

#include <vector>

class UIContainer : public UIElement
{
public:
    UIContainer() = default;
    ~UIContainer() override;

    // UIBase
    bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element) override;
    void Update() override;
    void Clear() override;
    UIBase* FindById(const BLString& id) override;
    UIDefine* FindDefine(const BLString& name, bool searchParents) override;
    const char* GetClassName() const override { return "UIContainer"; }
    bool IsContainer() const override { return true; }
    const UIContainer* AsContainer() const override { return this; }
    UIContainer* AsContainer() override { return this; }
    bool OnEvent(const UIEvent& event) override;

    // UIElement
    void OnSizeChanged() override;
    void ResetEffects() override;
    int32_t FindNextByPriority(int32_t current, int32_t& best, UIElement*& found) override;
    int32_t FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found) override;
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override;
    bool HitTest(float x, float y, const UIRenderState& parentState, UIElement** out) override;
    bool HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                          UISensitiveAreaBase** out) override;
    void OnAttach() override;
    void OnDetach() override;

    // Over all children, hidden ones too; x = y = 100000000 and a size of 0
    // without children.
    virtual void GetChildrenBounds(float& x, float& y, float& width, float& height) const;

    // The child list. Adding sets the child's parent, removing clears it
    // (and hands the child back to the caller).
    void AddChildFront(UIElement* element);
    void AddChild(UIElement* element);
    void RemoveChild(UIElement* element);
    bool MoveChildToFront(UIElement* element);
    bool MoveChildBefore(UIElement* element, UIElement* reference);
    bool MoveChildAfter(UIElement* element, UIElement* reference);
    bool MoveChildForward(UIElement* element);
    bool MoveChildBackward(UIElement* element);
    UIElement* GetFirstChild() const { return mChildren.empty() ? nullptr : mChildren.front(); }
    int32_t GetChildCount() const { return static_cast<int32_t>(mChildren.size()); }
    UIElement* GetChildAt(int32_t index) const { return mChildren[static_cast<size_t>(index)]; }
    int32_t GetDefineCount() const { return static_cast<int32_t>(mDefines.size()); }
    bool IsAncestorOf(const UIElement* element) const;
    // The style sheet of the file (any case) among the children, else
    // among an ancestor's; null when none loaded it.
    UIStyleSheet* FindStyleSheet(const BLString& file);
    // The sub-elements of the node into this container, with a fresh
    // context.
    bool LoadChildren(const BLXmlElement& element);

    bool WasDrawn() const { return mWasDrawn; }

private:
    bool ProcessIf(UILoadContext& context, const BLXmlElement& element);
    int32_t IndexOf(const UIElement* element) const;

    std::vector<UIElement*> mChildren;
    std::vector<UIDefine*> mDefines;
    bool mWasDrawn = true;
    // the children of the running update pass; entries of children that
    // leave meanwhile are cleared
    std::vector<UIElement*> mUpdateSnapshot;
    bool mUpdating = false;
};
