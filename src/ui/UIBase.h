#pragma once
// The root of every GUI element class and its XML loading protocol.
//
// An element is made by the class factory under its registered name
// ("UIBox" for the tag Box), loaded once with LoadFromElement and owned by
// the container it sits in. Loading reads the element's "id" (required,
// style sheets excepted), then hands every attribute of the node, in
// document order, to ProcessAttribute and every child element to
// ProcessSubElement; the first refusal ends the load with false. Classes
// check their own attribute names first and pass the rest to their base,
// so "id" and "call" are known everywhere and an unknown name is reported
// by the most derived class. Names compare without regard to case.
//
// Nested configuration nodes (not child elements) are loaded with a load
// context: the path of node names from the element down to the node being
// read. It is empty for the element's own attributes, so handlers tell
// those apart from the attributes of nested nodes, and error lines print it.
//
// "call" applies defines (UIDefine.h): the named bundles of attributes are
// replayed through the element's own ProcessAttribute. Layout files come
// from data and mods: nesting deeper than kMaxLoadDepth levels (child
// elements, nested nodes and "if" blocks together) is refused, so loading
// never recurses without bound. Main thread only.

#include "ge_baselib/BLClassFactory.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <vector>

class BLXmlElement;
class UIBase;
class UIContainer;
class UIDefine;
class UIElement;
class UIGeneralButton;
class UIPage;
class UISelectable;
class UISensitiveAreaBase;
class UIStyleSheet;
class UITextEdit;
class UIToggleButton;
class UIWindow;

// A GUI event, built on the sender's stack and delivered at once from the
// root of the tree down through the children until a listener handles it.
class UIEvent
{
public:
    explicit UIEvent(UIBase* source = nullptr) : mSource(source) {}
    virtual ~UIEvent() = default;
    virtual int32_t GetType() const = 0;
    UIBase* GetSource() const { return mSource; }

private:
    UIBase* mSource;
};

class UIEventListener
{
public:
    virtual ~UIEventListener() = default;
    // True: handled, the event travels no further.
    virtual bool OnEvent(const UIEvent& event) = 0;
};

// The path of nested node names from the element being loaded down to the
// node being read; the names belong to the document.
class UILoadContext
{
public:
    bool IsEmpty() const { return mNames.empty(); }
    int32_t GetCount() const { return static_cast<int32_t>(mNames.size()); }
    const char16_t* GetAt(int32_t index) const { return mNames[static_cast<size_t>(index)]; }
    const char16_t* GetNewest() const { return mNames.empty() ? u"" : mNames.back(); }
    void Push(const char16_t* name) { mNames.push_back(name); }
    void Pop()
    {
        if (!mNames.empty())
            mNames.pop_back();
    }
    // "Context:", one line a name from the oldest on (the newest `skip`
    // left out), and the closing rule.
    void Print(int32_t skip) const;

private:
    std::vector<const char16_t*> mNames;
};

// Alignment values of the layout words.
enum UIAlignment : int32_t
{
    kUIAlignMin = 0,
    kUIAlignCenter = 1,
    kUIAlignMax = 2,
    kUIAlignFit = 3,
};

class UIBase : public UIEventListener, public NamedInstance
{
public:
    // The deepest nesting a layout may have.
    static constexpr int32_t kMaxLoadDepth = 64;

    UIBase() = default;
    ~UIBase() override = default;
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    // LoadElement, SetDefaults, OnLoaded; false at the first failure.
    bool LoadFromElement(const BLXmlElement& element);

    const BLString& GetId() const { return mId; }
    void SetId(const BLString& id) { mId = id; }
    // The id for messages ("" while unset).
    const char* GetIdText() const { return mId.GetText() != nullptr ? mId.GetText() : ""; }

    bool OnEvent(const UIEvent& event) override;
    // Input actions offered to the hovered selectable; false.
    virtual bool HandleAction(const UIEvent& event);

    // Loading. Values are never null (an empty value is empty text).
    virtual bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value);
    virtual bool ProcessAttributes(UILoadContext& context, const BLXmlElement& element);
    // Whether the nested node (the context's newest name) is accepted;
    // reports it and refuses.
    virtual bool AcceptNode(UILoadContext& context);
    virtual bool ProcessSubElement(UILoadContext& context, const BLXmlElement& element);
    virtual bool ProcessSubElements(UILoadContext& context, const BLXmlElement& element);
    virtual bool Load(UILoadContext& context, const BLXmlElement& element);
    virtual bool LoadElement(const BLXmlElement& element);
    virtual bool OnLoaded();

    virtual const char* GetClassName() const { return "UIBase"; }

    // The type queries: each class answers for its own kind and its bases'.
    virtual bool IsElement() const { return false; }
    virtual const UIElement* AsElement() const { return nullptr; }
    virtual UIElement* AsElement() { return nullptr; }
    virtual bool IsSelectable() const { return false; }
    virtual const UISelectable* AsSelectable() const { return nullptr; }
    virtual UISelectable* AsSelectable() { return nullptr; }
    virtual bool IsSensitiveArea() const { return false; }
    virtual const UISensitiveAreaBase* AsSensitiveArea() const { return nullptr; }
    virtual UISensitiveAreaBase* AsSensitiveArea() { return nullptr; }
    virtual bool IsPage() const { return false; }
    virtual const UIPage* AsPage() const { return nullptr; }
    virtual UIPage* AsPage() { return nullptr; }
    virtual bool IsDefine() const { return false; }
    virtual const UIDefine* AsDefine() const { return nullptr; }
    virtual UIDefine* AsDefine() { return nullptr; }
    virtual bool IsStyleSheet() const { return false; }
    virtual const UIStyleSheet* AsStyleSheet() const { return nullptr; }
    virtual UIStyleSheet* AsStyleSheet() { return nullptr; }
    virtual bool IsGeneralButton() const { return false; }
    virtual const UIGeneralButton* AsGeneralButton() const { return nullptr; }
    virtual UIGeneralButton* AsGeneralButton() { return nullptr; }
    virtual bool IsToggleButton() const { return false; }
    virtual const UIToggleButton* AsToggleButton() const { return nullptr; }
    virtual UIToggleButton* AsToggleButton() { return nullptr; }
    virtual bool IsTextEdit() const { return false; }
    virtual const UITextEdit* AsTextEdit() const { return nullptr; }
    virtual UITextEdit* AsTextEdit() { return nullptr; }
    virtual bool IsWindow() const { return false; }
    virtual const UIWindow* AsWindow() const { return nullptr; }
    virtual UIWindow* AsWindow() { return nullptr; }
    virtual bool IsContainer() const { return false; }
    virtual const UIContainer* AsContainer() const { return nullptr; }
    virtual UIContainer* AsContainer() { return nullptr; }

    virtual bool SetDefaults();
    virtual void Update();
    virtual void Clear();
    // This element when the id matches without regard to case.
    virtual UIBase* FindById(const BLString& id);
    virtual UIDefine* FindDefine(const BLString& name, bool searchParents);

    // Attribute values. Numbers that are not numbers (infinite and
    // not-a-number included) read 0; integers beyond the int range are
    // held at its ends.
    static float ParseFloat(const char16_t* value);
    static int32_t ParseInt(const char16_t* value);
    // "true", "yes", "on", "1" / "false", "no", "off", "0"; anything else
    // warns and reads false.
    static bool ParseBool(const char16_t* value);
    // Words of alignment; any other word centres.
    static int32_t ParseAlignment(const char16_t* value);
    static const char* AlignmentName(int32_t value);

protected:
    // Applies the defines named in a "call" value.
    bool ApplyCall(UILoadContext& context, const char16_t* value);
    // Counts one more level of layout nesting for its lifetime; Entered()
    // is false (and the refusal printed) past kMaxLoadDepth.
    class DepthGuard
    {
    public:
        explicit DepthGuard(const UIBase& owner);
        ~DepthGuard();
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        bool Entered() const { return mEntered; }

    private:
        bool mEntered;
    };

private:
    BLString mId;
};

// The element with this id at or below the root, as T; null when there is
// none or it is of another class.
template <typename T>
T* FindChildAs(UIBase& root, const char* id)
{
    return dynamic_cast<T*>(root.FindById(BLString(id)));
}
