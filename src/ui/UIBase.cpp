/*
 * Loads a GUI element from its XML node and supplies the default behaviour that element classes
 * override. LoadFromElement reads the id, walks the attributes and then the child nodes, and
 * finally runs SetDefaults and OnLoaded; a false from one step skips the rest and becomes the
 * result. Each element gets a load context of its own, while the static depth counter runs on
 * across nested elements. A "call" attribute sends stored attributes back through the same
 * ProcessAttribute, so they are treated as if written in the node. The Parse functions turn
 * attribute text into values and do not fail the load.
 */
#include "ui/UIBase.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIDefine.h"

#include <climits>
#include <cmath>
#include <limits>

namespace
{

// Levels of layout nesting now being loaded (main thread only).
int32_t s_loadDepth = 0;

bool IsWord(const char16_t* value, const char16_t* word)
{
    return BLWString::CompareNoCase(value, word) == 0;
}

} // namespace

// With the path a, b, c and a skip of 1, the lines show a and b.
void UILoadContext::Print(int32_t skip) const
{
    ConsolePrintf("Context:");
    const int32_t last = GetCount() - skip;
    for (int32_t i = 0; i < last; ++i)
        ConsolePrintf("   '%S'", GetAt(i));
    ConsolePrintf("--------");
}

// The test uses the depth before this level is added, so 64 guards can be alive at once and the
// 65th is refused. The counter goes up even on refusal, because the destructor lowers it in either
// case.
UIBase::DepthGuard::DepthGuard(const UIBase& owner) : mEntered(s_loadDepth < kMaxLoadDepth)
{
    ++s_loadDepth;
    if (!mEntered)
        ConsolePrintf("?%s '%s': Layout nested deeper than %d levels", owner.GetClassName(),
                      owner.GetIdText(), kMaxLoadDepth);
}

UIBase::DepthGuard::~DepthGuard()
{
    --s_loadDepth;
}

// SetDefaults runs after the whole node has been read, so a class can derive missing values there
// whatever the order of its attributes.
bool UIBase::LoadFromElement(const BLXmlElement& element)
{
    if (!LoadElement(element))
        return false;
    if (!SetDefaults())
        return false;
    return OnLoaded();
}

// False means not handled, so the event travels on.
bool UIBase::OnEvent(const UIEvent&)
{
    return false;
}

bool UIBase::HandleAction(const UIEvent&)
{
    return false;
}

bool UIBase::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // LoadElement has already stored the id, so the attribute walk only has to accept it. Inside a
    // nested node "id" has no such meaning and falls through to the unknown attribute report.
    if (context.IsEmpty() && IsWord(name, u"id"))
        return true;
    if (IsWord(name, u"call"))
        return ApplyCall(context, value);
    ConsolePrintf("?Unknown attribute '%S' in %s '%s'", name, GetClassName(), GetIdText());
    if (!context.IsEmpty())
        context.Print(0);
    return false;
}

bool UIBase::ProcessAttributes(UILoadContext& context, const BLXmlElement& element)
{
    for (const BLXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
    {
        // Missing text becomes empty text here, which keeps the promise that handlers never see
        // null.
        const char16_t* name = a->Name() != nullptr ? a->Name() : u"";
        const char16_t* value = a->Value() != nullptr ? a->Value() : u"";
        if (!ProcessAttribute(context, name, value))
            return false;
    }
    return true;
}

bool UIBase::AcceptNode(UILoadContext& context)
{
    // The message already names the refused node, so the path printed after it leaves that name
    // out, and is printed only when there are outer nodes to show.
    ConsolePrintf("?Invalid node '%S' in %s '%s'", context.GetNewest(), GetClassName(), GetIdText());
    if (context.GetCount() > 1)
        context.Print(1);
    return false;
}

bool UIBase::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    const DepthGuard depth(*this);
    if (!depth.Entered())
        return false;
    // The name is pushed before AcceptNode, which reads it as the context's newest. Both outcomes
    // then reach the Pop, so a refused node does not stay in the path.
    context.Push(element.Value() != nullptr ? element.Value() : u"");
    const bool ok = AcceptNode(context) && Load(context, element);
    context.Pop();
    return ok;
}

bool UIBase::ProcessSubElements(UILoadContext& context, const BLXmlElement& element)
{
    for (const BLXmlElement* child = element.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        if (!ProcessSubElement(context, *child))
            return false;
    }
    return true;
}

// Attributes come first, so they have been applied by the time a child node is read; a refused
// attribute means the children are not visited.
bool UIBase::Load(UILoadContext& context, const BLXmlElement& element)
{
    return ProcessAttributes(context, element) && ProcessSubElements(context, element);
}

bool UIBase::LoadElement(const BLXmlElement& element)
{
    if (!IsStyleSheet())
    {
        // The id is fetched ahead of the attribute walk so that messages printed during it can
        // name the element.
        const char16_t* id = element.Attribute("id");
        if (id == nullptr)
        {
            ConsolePrintf("%s: missing id", GetClassName());
            return false;
        }
        mId = BLWString(id).ToNarrow();
    }
    UILoadContext context;
    return Load(context, element);
}

bool UIBase::OnLoaded()
{
    return true;
}

bool UIBase::SetDefaults()
{
    return true;
}

void UIBase::Update() {}

void UIBase::Clear()
{
    mId = BLString();
}

UIBase* UIBase::FindById(const BLString& id)
{
    return mId.EqualsNoCase(id) ? this : nullptr;
}

// The base knows no defines, so "call" fails with the unknown define message unless a class
// overrides this.
UIDefine* UIBase::FindDefine(const BLString&, bool)
{
    return nullptr;
}

// Splits the value at semicolons and applies the defines from left to right. Empty parts are
// skipped: "a;;b;" applies a, then b. Names are not trimmed, so "a; b" looks up " b" with its
// space.
bool UIBase::ApplyCall(UILoadContext& context, const char16_t* value)
{
    const BLWString names(value);
    const int32_t length = names.Length();
    int32_t start = 0;
    while (start <= length)
    {
        int32_t end = start;
        while (end < length && names.GetAt(end) != u';')
            ++end;
        if (end > start)
        {
            const BLString name = names.Mid(start, end - start).ToNarrow();
            UIDefine* define = FindDefine(name, true);
            if (define == nullptr)
            {
                ConsolePrintf("?Unknown define '%s' called in %s '%s'", name.GetText(), GetClassName(),
                              GetIdText());
                return false;
            }
            if (!define->BeginUse())
                return false;
            bool ok = true;
            for (int32_t i = 0; ok && i < define->GetAttributeCount(); ++i)
            {
                BLWString attribute, attributeValue;
                define->GetAttributeAt(i, attribute, attributeValue);
                // The caller's context is passed along, so a define called in a nested node sets
                // that node's attributes. A stored attribute may itself be "call", which leads
                // back into ApplyCall.
                ok = ProcessAttribute(context, attribute.GetText() != nullptr ? attribute.GetText() : u"",
                                      attributeValue.GetText() != nullptr ? attributeValue.GetText() : u"");
            }
            // Runs after a refused attribute too, so every successful BeginUse gets its EndUse.
            define->EndUse();
            if (!ok)
                return false;
        }
        start = end + 1;
    }
    return true;
}

// For example, 1e39 fits a double but exceeds the largest float, about 3.4e38, so it reads 0 and
// never reaches the cast, whose result would be undefined.
float UIBase::ParseFloat(const char16_t* value)
{
    const double d = BLWtof(value);
    // a value that does not fit a float counts as no number, as "inf" and
    // "nan" do
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return 0.0f;
    return static_cast<float>(d);
}

int32_t UIBase::ParseInt(const char16_t* value)
{
    return BLWtoi(value);
}

// Null is read as empty text, which matches no word and so warns. The caller cannot tell an
// invalid word from a real "false".
bool UIBase::ParseBool(const char16_t* value)
{
    if (value == nullptr)
        value = u"";
    for (const char16_t* word : {u"false", u"no", u"off", u"0"})
        if (IsWord(value, word))
            return false;
    for (const char16_t* word : {u"true", u"yes", u"on", u"1"})
        if (IsWord(value, word))
            return true;
    ConsolePrintf("!Invalid boolean value '%S'", value);
    return false;
}

// Both axes share one set of words, so "left" and "top" give the same value. Null and unknown
// words centre without a message.
int32_t UIBase::ParseAlignment(const char16_t* value)
{
    if (value == nullptr)
        return kUIAlignCenter;
    for (const char16_t* word : {u"min", u"left", u"top"})
        if (IsWord(value, word))
            return kUIAlignMin;
    for (const char16_t* word : {u"max", u"right", u"bottom"})
        if (IsWord(value, word))
            return kUIAlignMax;
    if (IsWord(value, u"fit"))
        return kUIAlignFit;
    return kUIAlignCenter;
}

// Gives the neutral word, not the one in the layout: "left" is stored as kUIAlignMin and comes
// back as "min".
const char* UIBase::AlignmentName(int32_t value)
{
    switch (value)
    {
    case kUIAlignMin:
        return "min";
    case kUIAlignCenter:
        return "center";
    case kUIAlignMax:
        return "max";
    case kUIAlignFit:
        return "fit";
    default:
        return "?";
    }
}
