/*
 * Carries out the walks over a tree of elements: loading turns layout nodes into children, defines
 * or style sheets, and drawing, hit tests, events and searches then go down the child list in
 * order. Draw and both hit tests derive this container's state from the parent's and hand it to
 * the children, so positions follow the tree. Searches for defines and style sheets also climb
 * through mParent, so an element needs its parent before its attributes are read. Code that takes
 * a child out for good must also clear its entry in mUpdateSnapshot, or a running update would
 * call a dead pointer.
 */
#include "ui/UIContainer.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIDefine.h"
#include "ui/UIManager.h"
#include "ui/UIStyleSheet.h"

#include <algorithm>

UIContainer::~UIContainer()
{
    UIContainer::Clear();
}

// Compares pointers only and never looks into the element, so it may be asked about a child that
// is already destroyed. Null gives -1 too, since the add methods refuse null.
int32_t UIContainer::IndexOf(const UIElement* element) const
{
    const auto it = std::find(mChildren.begin(), mChildren.end(), element);
    return it == mChildren.end() ? -1 : static_cast<int32_t>(it - mChildren.begin());
}

// The element must not be in a child list already; neither this nor AddChild looks for an earlier
// entry or an earlier parent.
void UIContainer::AddChildFront(UIElement* element)
{
    if (element == nullptr)
        return;
    mChildren.insert(mChildren.begin(), element);
    element->SetParent(this);
}

void UIContainer::AddChild(UIElement* element)
{
    if (element == nullptr)
        return;
    mChildren.push_back(element);
    element->SetParent(this);
}

void UIContainer::RemoveChild(UIElement* element)
{
    const int32_t index = IndexOf(element);
    if (index < 0)
        return;
    mChildren.erase(mChildren.begin() + index);
    // The snapshot entry is set to null instead of erased, so the index of a running Update pass
    // stays right.
    std::replace(mUpdateSnapshot.begin(), mUpdateSnapshot.end(), element, static_cast<UIElement*>(nullptr));
    element->SetParent(nullptr);
}

bool UIContainer::MoveChildToFront(UIElement* element)
{
    const int32_t index = IndexOf(element);
    if (index < 0)
        return false;
    // Rotating moves one child and keeps the order of the rest: moving C in A B C D gives C A B D.
    // At index 0 nothing changes and the result is still true.
    std::rotate(mChildren.begin(), mChildren.begin() + index, mChildren.begin() + index + 1);
    return true;
}

bool UIContainer::MoveChildBefore(UIElement* element, UIElement* reference)
{
    // Both must be children here before anything is erased, as an index of -1 would point before
    // the start of the list.
    if (element == reference || IndexOf(element) < 0 || IndexOf(reference) < 0)
        return false;
    mChildren.erase(mChildren.begin() + IndexOf(element));
    // The reference is looked up again after the erase, because its index may have dropped by one.
    // Moving A before C in A B C leaves B C, finds C at 1 and gives B A C.
    mChildren.insert(mChildren.begin() + IndexOf(reference), element);
    return true;
}

bool UIContainer::MoveChildAfter(UIElement* element, UIElement* reference)
{
    if (element == reference || IndexOf(element) < 0 || IndexOf(reference) < 0)
        return false;
    mChildren.erase(mChildren.begin() + IndexOf(element));
    // Again looked up after the erase: moving A after C in A B C finds C at 1 and inserts at 2,
    // the end of the list, for B C A.
    mChildren.insert(mChildren.begin() + IndexOf(reference) + 1, element);
    return true;
}

// Forward means one step towards index 0. The frontmost child, like an element that is not a
// child, gives false.
bool UIContainer::MoveChildForward(UIElement* element)
{
    const int32_t index = IndexOf(element);
    if (index <= 0)
        return false;
    std::swap(mChildren[static_cast<size_t>(index)], mChildren[static_cast<size_t>(index - 1)]);
    return true;
}

bool UIContainer::MoveChildBackward(UIElement* element)
{
    const int32_t index = IndexOf(element);
    if (index < 0 || index + 1 >= GetChildCount())
        return false;
    std::swap(mChildren[static_cast<size_t>(index)], mChildren[static_cast<size_t>(index + 1)]);
    return true;
}

// Searches the whole subtree depth first. A container does not count as its own ancestor.
bool UIContainer::IsAncestorOf(const UIElement* element) const
{
    if (element == nullptr)
        return false;
    for (const UIElement* child : mChildren)
    {
        if (child == element)
            return true;
        if (const UIContainer* container = child->AsContainer();
            container != nullptr && container->IsAncestorOf(element))
            return true;
    }
    return false;
}

bool UIContainer::LoadChildren(const BLXmlElement& element)
{
    // An empty context makes ProcessSubElement treat the nodes as children of this container, not
    // as parts of a nested node.
    UILoadContext context;
    return ProcessSubElements(context, element);
}

// A missing platform fails the node, while an unknown one is only printed and its content skipped.
// For "win" the content runs through the same context, so its children land directly in this
// container.
bool UIContainer::ProcessIf(UILoadContext& context, const BLXmlElement& element)
{
    const char16_t* platform = element.Attribute("platform");
    if (platform == nullptr)
    {
        ConsolePrintf("?%s '%s': Missing attribute 'platform' in tag 'if'", GetClassName(), GetIdText());
        return false;
    }
    if (BLWString::CompareNoCase(platform, u"xbox") == 0)
        return true;
    if (BLWString::CompareNoCase(platform, u"win") == 0)
        return ProcessSubElements(context, element);
    ConsolePrintf("?%s '%s': Invalid platform '%S' in tag 'if'", GetClassName(), GetIdText(), platform);
    return true;
}

bool UIContainer::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    // A context that is not empty means the loader is inside a nested node, where tags do not name
    // child classes.
    if (!context.IsEmpty())
        return UIBase::ProcessSubElement(context, element);

    // Held until the method returns, so nested nodes loaded below count on top of this one. When
    // it refuses entry, the node fails before any object is made.
    const DepthGuard depth(*this);
    if (!depth.Entered())
        return false;

    const char16_t* tag = element.Value() != nullptr ? element.Value() : u"";
    if (BLWString::CompareNoCase(tag, u"if") == 0)
        return ProcessIf(context, element);

    BLString className("UI");
    className += BLWString(tag).ToNarrow();
    UIBase* object = UIManager::CreateElement(className.GetText(), true);
    if (object == nullptr)
        return UIBase::ProcessSubElement(context, element);

    // A define is kept apart from the children and is neither drawn nor updated. The result is
    // true even when it failed to load, so that the siblings go on loading.
    if (UIDefine* define = object->AsDefine())
    {
        if (define->LoadFromElement(element))
            mDefines.push_back(define);
        else
            UIManager::DestroyElement(define);
        return true;
    }
    if (UIStyleSheet* sheet = object->AsStyleSheet())
    {
        // a file loaded here or in an ancestor already is not loaded again
        sheet->SetParent(this);
        // ReadTag comes first because the file name is needed for the search. The search comes
        // before AddChild, or the sheet would find itself and count as already loaded.
        if (sheet->ReadTag(element) && FindStyleSheet(sheet->GetFile()) == nullptr)
        {
            AddChild(sheet);
            if (sheet->LoadFromElement(element))
                return true;
            RemoveChild(sheet);
        }
        // Needed for a sheet that was refused before AddChild: RemoveChild did not run for it, so
        // its parent is still set.
        sheet->SetParent(nullptr);
        UIManager::DestroyElement(sheet);
        return true;
    }
    if (UIElement* child = object->AsElement())
    {
        // the child has its parent while it loads
        AddChild(child);
        if (!child->LoadFromElement(element))
        {
            RemoveChild(child);
            UIManager::DestroyElement(child);
        }
        return true;
    }
    // An object that is neither define, style sheet nor element has no list to own it, so it is
    // destroyed here.
    ConsolePrintf("?%s '%s': Subelement %s not allowed", GetClassName(), GetIdText(), className.GetText());
    UIManager::DestroyElement(object);
    return true;
}

void UIContainer::Update()
{
    UIElement::Update();
    // an update of this container from inside its own pass runs only the
    // container's part: the running pass keeps its snapshot
    if (mUpdating)
        return;
    mUpdating = true;
    mUpdateSnapshot = mChildren;
    for (size_t i = 0; i < mUpdateSnapshot.size(); ++i)
    {
        if (UIElement* child = mUpdateSnapshot[i])
            child->Update();
    }
    mUpdateSnapshot.clear();
    mUpdating = false;
}

// Returns the next free order number, which each child takes over from the one before: if the
// first starts at 10 and returns 13, the second starts at 13. A sleeping container uses no
// numbers.
int32_t UIContainer::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (derived.IsEmpty())
    {
        // With an empty state the children are not reached by Draw and would keep showing their
        // last objects. mWasDrawn makes sure they are hidden once and not on each frame.
        if (mWasDrawn)
            HideDrawnObjects();
        return order;
    }
    mWasDrawn = true;
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        UIElement* child = mChildren[i];
        if (!child->IsSleeping())
            order = child->Draw(derived, order);
    }
    return order;
}

void UIContainer::HideDrawnObjects()
{
    for (UIElement* child : mChildren)
        child->HideDrawnObjects();
    mWasDrawn = false;
}

// Children outside this container's area cannot be hit, as the area is tested first. With a null
// out, lying inside the area is enough; otherwise a child has to be hit, and the first in the list
// wins.
bool UIContainer::HitTest(float x, float y, const UIRenderState& parentState, UIElement** out)
{
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (!derived.Contains(x, y))
        return false;
    if (out == nullptr)
        return true;
    for (UIElement* child : mChildren)
    {
        if (!child->IsSleeping() && child->HitTest(x, y, derived, out))
            return true;
    }
    return false;
}

// A child that returns true without an area covers the point. With a plain element in front of a
// button, the element sets covered and the button is then asked with blocked true. The walk goes
// on after that, because a child may still report an area while blocked. If none does, the result
// is true with a null area.
bool UIContainer::HitTestSensitive(float x, float y, const UIRenderState& parentState, bool blocked,
                                   UISensitiveAreaBase** out)
{
    UIRenderState derived;
    DeriveState(parentState, derived);
    if (!derived.Contains(x, y))
        return false;
    bool covered = false;
    for (UIElement* child : mChildren)
    {
        if (child->IsSleeping())
            continue;
        // Starts at null for each child, so an area can only come from the child just asked.
        UISensitiveAreaBase* area = nullptr;
        if (child->HitTestSensitive(x, y, derived, blocked || covered, &area))
        {
            if (area != nullptr)
            {
                if (out != nullptr)
                    *out = area;
                return true;
            }
            covered = true;
        }
    }
    if (covered && out != nullptr)
        *out = nullptr;
    return covered;
}

bool UIContainer::OnEvent(const UIEvent& event)
{
    // a child may leave (or make a sibling leave) while it handles the
    // event: only those still here are asked
    const std::vector<UIElement*> children = mChildren;
    for (UIElement* child : children)
    {
        if (IndexOf(child) < 0)
            continue;
        if (child->OnEvent(event))
            return true;
    }
    return false;
}

// Takes each child off the list and out of the snapshot before destroying it, so code that runs
// during the destruction no longer finds it here. The list is read afresh each round, which also
// holds if destroying one child changes it. Defines go after the children.
void UIContainer::Clear()
{
    while (!mChildren.empty())
    {
        UIElement* child = mChildren.front();
        mChildren.erase(mChildren.begin());
        std::replace(mUpdateSnapshot.begin(), mUpdateSnapshot.end(), child, static_cast<UIElement*>(nullptr));
        child->SetParent(nullptr);
        UIManager::DestroyElement(child);
    }
    while (!mDefines.empty())
    {
        UIDefine* define = mDefines.front();
        mDefines.erase(mDefines.begin());
        UIManager::DestroyElement(define);
    }
    UIBase::Clear();
}

// Depth first, with the container itself before its children; of several equal ids the first in
// this order is found.
UIBase* UIContainer::FindById(const BLString& id)
{
    if (UIBase* self = UIBase::FindById(id))
        return self;
    for (UIElement* child : mChildren)
        if (UIBase* found = child->FindById(id))
            return found;
    return nullptr;
}

// Looks at direct children only, then at those of each ancestor, so a sheet inside a sibling
// container is not found.
UIStyleSheet* UIContainer::FindStyleSheet(const BLString& file)
{
    for (UIElement* child : mChildren)
    {
        if (UIStyleSheet* sheet = child->AsStyleSheet();
            sheet != nullptr && sheet->GetFile().EqualsNoCase(file))
            return sheet;
    }
    return mParent != nullptr ? mParent->FindStyleSheet(file) : nullptr;
}

// The nearest define wins: the container's own come first, then those of its style sheets in child
// order, then the parent's. A layout can thus replace a define from a sheet by one with the same
// name.
UIDefine* UIContainer::FindDefine(const BLString& name, bool searchParents)
{
    for (UIDefine* define : mDefines)
        if (define->GetId().EqualsNoCase(name))
            return define;
    for (UIElement* child : mChildren)
        if (child->IsStyleSheet())
            if (UIDefine* define = child->FindDefine(name, false))
                return define;
    if (searchParents && mParent != nullptr)
        return mParent->FindDefine(name, true);
    return nullptr;
}

// Each child laid out calls its own OnSizeChanged, so a new size travels down the tree. Sleeping
// children are left as they are.
void UIContainer::OnSizeChanged()
{
    for (UIElement* child : mChildren)
        if (!child->IsSleeping())
            child->LayoutInParent();
}

void UIContainer::ResetEffects()
{
    for (UIElement* child : mChildren)
        child->ResetEffects();
}

void UIContainer::OnAttach()
{
    for (UIElement* child : mChildren)
        child->OnAttach();
}

void UIContainer::OnDetach()
{
    for (UIElement* child : mChildren)
        child->OnDetach();
}

// best and found are shared by reference across the whole walk, so each child continues from what
// earlier ones left. A 1 ends the walk at once; 0 means all awake children were asked.
int32_t UIContainer::FindNextByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    for (UIElement* child : mChildren)
        if (!child->IsSleeping() && child->FindNextByPriority(current, best, found) == 1)
            return 1;
    return 0;
}

int32_t UIContainer::FindPreviousByPriority(int32_t current, int32_t& best, UIElement*& found)
{
    for (UIElement* child : mChildren)
        if (!child->IsSleeping() && child->FindPreviousByPriority(current, best, found) == 1)
            return 1;
    return 0;
}

// Starts from reversed limits so that the first child sets all four edges. Children at 10 with
// width 50 and at 40 with width 100 give x 10, right edge 140 and width 130. Without children
// right - x is negative, and the maximum turns it into 0.
void UIContainer::GetChildrenBounds(float& x, float& y, float& width, float& height) const
{
    x = UIRenderState::kNoBounds;
    y = UIRenderState::kNoBounds;
    float right = -UIRenderState::kNoBounds;
    float bottom = -UIRenderState::kNoBounds;
    for (const UIElement* child : mChildren)
    {
        const UIRenderState& s = child->GetOwnState();
        x = std::min(x, s.GetLeft() + s.GetX());
        y = std::min(y, s.GetTop() + s.GetY());
        right = std::max(right, s.GetLeft() + s.GetX() + s.GetWidth());
        bottom = std::max(bottom, s.GetTop() + s.GetY() + s.GetHeight());
    }
    width = std::max(0.0f, right - x);
    height = std::max(0.0f, bottom - y);
}
