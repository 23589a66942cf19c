// Writing documents out: the indented form that files get (Print) and the
// compact form (WriteToString). Both walk the tree through the parent
// pointers instead of recursing, so a tree of any depth prints.

#include "ge_baselib/BLXmlDocument.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLFormat.h"

namespace
{

template <class Sink>
bool EncodeInto(const BLXmlString& source, Sink& target);

// Collects output and remembers whether every append succeeded.
template <class Sink>
struct Output
{
    Sink& mText;
    bool mOk = true;

    // A literal: its length is known without a search.
    template <size_t N>
    void Add(const char16_t (&text)[N])
    {
        mOk = mText.Append(text, static_cast<int32_t>(N - 1)) && mOk;
    }
    void Add(const char16_t* text) { mOk = mText.Append(text) && mOk; }
    void Add(const BLXmlString& text) { mOk = mText.Append(text) && mOk; }
    void Add(char16_t c) { mOk = mText.Append(c) && mOk; }
    void Encoded(const BLXmlString& text) { mOk = EncodeInto(text, mText) && mOk; }
    void Value(const BLXmlString& text, bool encoded) { encoded ? Encoded(text) : Add(text); }
    void Indent(int32_t depth)
    {
        // four spaces a level, as many levels at a time as the run holds
        static constexpr char16_t kSpaces[] =
            u"                                                                ";
        constexpr int32_t kLevels = static_cast<int32_t>((sizeof kSpaces / sizeof kSpaces[0] - 1) / 4);
        for (; depth > 0; depth -= kLevels)
            mOk = mText.Append(kSpaces, 4 * (depth < kLevels ? depth : kLevels)) && mOk;
    }
};

// The named entity that stands for c when written, or null.
const char16_t* EntityFor(char16_t c)
{
    for (const BLXml::Entity& entity : BLXml::kEntities)
    {
        if (entity.mChar == c)
            return entity.mText;
    }
    return nullptr;
}

// Characters written as an entity or a character reference, and the '&'
// that may start a reference passed through.
bool NeedsEncoding(char16_t c)
{
    // one bit for each of the characters below 64 that is written otherwise
    constexpr uint64_t kEncoded =
        0xFFFFFFFFull | 1ull << u'&' | 1ull << u'<' | 1ull << u'>' | 1ull << u'"' | 1ull << u'\'';
    return c < 64 && ((kEncoded >> c) & 1) != 0;
}

bool HasOnlyTextChild(const BLXmlNode* node)
{
    const BLXmlNode* child = node->FirstChild();
    return child != nullptr && child == node->LastChild() && child->Type() == BLXmlNode::kText;
}

bool ValueHasDoubleQuote(const BLXmlString& value)
{
    return value.Find(u'"') >= 0;
}

// The print depth of node when root is printed at rootDepth: the children of
// a document print at depth 0, every other child one deeper than its parent.
int32_t PrintDepth(const BLXmlNode* node, const BLXmlNode* root, int32_t rootDepth)
{
    int32_t count = 0;
    for (const BLXmlNode* x = node; x != root; x = x->Parent())
    {
        if (x->Parent()->Type() == BLXmlNode::kDocument)
            return count;
        ++count;
    }
    return rootDepth + count;
}

// Visits root and its subtree in document order. enter(node, depth, isRoot)
// returns whether to visit the children; leave(node, depth, isRoot) follows
// the children. stopAfter(node) ends the walk over node's siblings.
template <class Enter, class Leave, class StopAfter>
void Walk(const BLXmlNode* root, int32_t rootDepth, Enter enter, Leave leave, StopAfter stopAfter)
{
    const BLXmlNode* node = root;
    int32_t depth = rootDepth;
    for (;;)
    {
        if (enter(node, depth, node == root) && node->FirstChild() != nullptr)
        {
            depth = node->Type() == BLXmlNode::kDocument ? 0 : depth + 1;
            node = node->FirstChild();
            continue;
        }
        for (;;)
        {
            leave(node, depth, node == root);
            if (node == root)
                return;
            if (node->NextSibling() != nullptr && !stopAfter(node))
            {
                node = node->NextSibling();
                break;
            }
            node = node->Parent();
            depth = node->Type() == BLXmlNode::kDocument ? PrintDepth(node, root, rootDepth) : depth - 1;
        }
    }
}

template <class Out>
void PrintAttribute(const BLXmlAttribute& attribute, Out& out)
{
    const bool single = ValueHasDoubleQuote(attribute.ValueString());
    out.Encoded(attribute.NameString());
    out.Add(single ? u"='" : u"=\"");
    out.Encoded(attribute.ValueString());
    out.Add(single ? u'\'' : u'"');
}

// "<name attributes", then " />" for an element without children (false) or
// ">" before its children (true).
template <class Out>
bool PrintStartTag(const BLXmlElement& element, Out& out)
{
    out.Add(u'<');
    out.Add(element.ValueString());
    for (const BLXmlAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
    {
        out.Add(u' ');
        PrintAttribute(*a, out);
    }
    if (element.FirstChild() == nullptr)
    {
        out.Add(u" />");
        return false;
    }
    out.Add(u'>');
    return true;
}

template <class Out>
void PrintEndTag(const BLXmlNode& element, Out& out)
{
    out.Add(u"</");
    out.Add(element.ValueString());
    out.Add(u'>');
}

// The two written forms. The printed one, that files get, is indented, keeps
// comment and declaration values as they stand and leaves the declaration's
// encoding out; the compact one is all on one line, encoded, and a document's
// compact form ends with its first element.
enum class Form
{
    kPrinted,
    kCompact,
};

template <class Out>
void PrintDeclaration(const BLXmlDeclaration& declaration, Form form, Out& out)
{
    const bool printed = form == Form::kPrinted;
    const struct
    {
        const char16_t* mName;
        const BLXmlString& mValue;
        bool mInPrinted;
    } parts[] = {
        {u"version=\"", declaration.VersionString(), true},
        {u"encoding=\"", declaration.EncodingString(), false},
        {u"standalone=\"", declaration.StandaloneString(), true},
    };
    out.Add(u"<?xml ");
    for (const auto& part : parts)
    {
        if (part.mValue.IsEmpty() || (printed && !part.mInPrinted))
            continue;
        out.Add(part.mName);
        out.Value(part.mValue, !printed);
        out.Add(u"\" ");
    }
    out.Add(u"?>");
}

// What comes before a node's children (all of a node without any); true
// when its children are to follow.
template <class Out>
bool PrintOpening(const BLXmlNode& node, int32_t depth, Form form, Out& out)
{
    // Elements, comments and unknown nodes print at their depth.
    const bool printed = form == Form::kPrinted;
    const int32_t type = node.Type();
    if (printed &&
        (type == BLXmlNode::kElement || type == BLXmlNode::kComment || type == BLXmlNode::kUnknown))
        out.Indent(depth);
    switch (type)
    {
    case BLXmlNode::kDocument:
        return true;
    case BLXmlNode::kElement:
        return PrintStartTag(static_cast<const BLXmlElement&>(node), out);
    case BLXmlNode::kText:
        out.Encoded(node.ValueString());
        return false;
    case BLXmlNode::kComment:
        out.Add(u"<!--");
        out.Value(node.ValueString(), !printed);
        out.Add(u"-->");
        return false;
    case BLXmlNode::kUnknown:
        out.Add(u'<');
        out.Add(node.ValueString());
        out.Add(u'>');
        return false;
    case BLXmlNode::kDeclaration:
        PrintDeclaration(static_cast<const BLXmlDeclaration&>(node), form, out);
        return false;
    default:
        return false;
    }
}

template <class Out>
void PrintTree(const BLXmlNode& root, int32_t rootDepth, Form form, Out& out)
{
    const bool printed = form == Form::kPrinted;
    auto enter = [&out, form, printed](const BLXmlNode* node, int32_t depth, bool isRoot) -> bool
    {
        // In an element with more than a text, every node but text starts a
        // line of its own.
        if (printed && !isRoot)
        {
            const BLXmlNode* parent = node->Parent();
            if (parent->Type() == BLXmlNode::kElement && !HasOnlyTextChild(parent) &&
                node->Type() != BLXmlNode::kText)
                out.Add(u'\n');
        }
        return PrintOpening(*node, depth, form, out);
    };
    auto leave = [&out, printed](const BLXmlNode* node, int32_t depth, bool isRoot)
    {
        if (node->Type() == BLXmlNode::kElement && node->FirstChild() != nullptr)
        {
            if (printed && !HasOnlyTextChild(node))
            {
                out.Add(u'\n');
                out.Indent(depth);
            }
            PrintEndTag(*node, out);
        }
        if (printed && !isRoot && node->Parent()->Type() == BLXmlNode::kDocument)
            out.Add(u'\n');
    };
    auto stopAfter = [printed](const BLXmlNode* node) {
        return !printed && node->Type() == BLXmlNode::kElement &&
               node->Parent()->Type() == BLXmlNode::kDocument;
    };
    Walk(&root, rootDepth, enter, leave, stopAfter);
}

} // namespace

namespace
{

template <class Sink>
bool EncodeInto(const BLXmlString& source, Sink& target)
{
    bool ok = true;
    const char16_t* text = source.GetText();
    const int32_t length = source.Length();
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = text[i];
        if (c == u'&' && i < length - 2 && text[i + 1] == u'#' && text[i + 2] == u'x')
        {
            // A character reference passes unchanged, up to its ';'.
            while (i < length)
            {
                ok = target.Append(text[i]) && ok;
                if (text[i] == u';')
                    break;
                ++i;
            }
            continue;
        }
        if (!NeedsEncoding(c))
        {
            // the run of characters that pass unchanged, in one append
            int32_t end = i + 1;
            while (end < length && !NeedsEncoding(text[end]))
                ++end;
            ok = target.Append(text + i, end - i) && ok;
            i = end - 1;
            continue;
        }
        if (const char16_t* entity = EntityFor(c))
        {
            ok = target.Append(entity) && ok;
        }
        else if (c < 32)
        {
            char16_t buffer[8];
            BLSnwprintf(buffer, 7, u"&#x%02X;", static_cast<unsigned>(c));
            buffer[7] = 0;
            ok = target.Append(buffer) && ok;
        }
        else
        {
            ok = target.Append(c) && ok;
        }
    }
    return ok;
}

} // namespace

bool BLXml::EncodeText(const BLXmlString& source, BLXmlString& target)
{
    return EncodeInto(source, target);
}

void BLXmlAttribute::Print(BLXmlString& target, int32_t /*depth*/) const
{
    Output<BLXmlString> out{target};
    PrintAttribute(*this, out);
}

void BLXmlAttribute::WriteToString(BLXmlString& target) const
{
    Output<BLXmlString> out{target};
    PrintAttribute(*this, out);
}

bool BLXmlNode::Print(BLXmlString& target, int32_t depth) const
{
    Output<BLXmlString> out{target};
    PrintTree(*this, depth, Form::kPrinted, out);
    return out.mOk;
}

void BLXmlNode::WriteToString(BLXmlString& target) const
{
    Output<BLXmlString> out{target};
    PrintTree(*this, 0, Form::kCompact, out);
}
