// Writing documents out: the indented form that files get (Print) and the
// compact form (WriteToString). Both walk the tree through the parent
// pointers instead of recursing, so a tree of any depth prints.

#include "ge_baselib/BLXmlDocument.h"

#include "ge_baselib/BLFormat.h"

namespace
{

// Collects output and remembers whether every append succeeded.
struct Output
{
    BLXmlString& mText;
    bool mOk = true;

    void Add(const char16_t* text) { mOk = mText.Append(text) && mOk; }
    void Add(const BLXmlString& text) { mOk = mText.Append(text) && mOk; }
    void Add(char16_t c) { mOk = mText.Append(c) && mOk; }
    void Encoded(const BLXmlString& text) { mOk = BLXml::EncodeText(text, mText) && mOk; }
    void Indent(int32_t depth)
    {
        for (int32_t i = 0; i < depth; ++i)
            Add(u"    ");
    }
};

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

void PrintAttribute(const BLXmlAttribute& attribute, Output& out)
{
    const bool single = ValueHasDoubleQuote(attribute.ValueString());
    out.Encoded(attribute.NameString());
    out.Add(single ? u"='" : u"=\"");
    out.Encoded(attribute.ValueString());
    out.Add(single ? u'\'' : u'"');
}

// "<name attributes", then " />" for an element without children (false) or
// ">" before its children (true).
bool PrintStartTag(const BLXmlElement& element, Output& out)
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

void PrintEndTag(const BLXmlNode& element, Output& out)
{
    out.Add(u"</");
    out.Add(element.ValueString());
    out.Add(u'>');
}

} // namespace

bool BLXml::EncodeText(const BLXmlString& source, BLXmlString& target)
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
        switch (c)
        {
        case u'&':
            ok = target.Append(u"&amp;") && ok;
            break;
        case u'<':
            ok = target.Append(u"&lt;") && ok;
            break;
        case u'>':
            ok = target.Append(u"&gt;") && ok;
            break;
        case u'"':
            ok = target.Append(u"&quot;") && ok;
            break;
        case u'\'':
            ok = target.Append(u"&apos;") && ok;
            break;
        default:
            if (c < 32)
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
            break;
        }
    }
    return ok;
}

void BLXmlAttribute::Print(BLXmlString& target, int32_t /*depth*/) const
{
    Output out{target};
    PrintAttribute(*this, out);
}

void BLXmlAttribute::WriteToString(BLXmlString& target) const
{
    Output out{target};
    PrintAttribute(*this, out);
}

bool BLXmlNode::Print(BLXmlString& target, int32_t depth) const
{
    Output out{target};
    auto enter = [&out](const BLXmlNode* node, int32_t d, bool isRoot) -> bool
    {
        if (!isRoot)
        {
            const BLXmlNode* parent = node->Parent();
            if (parent->Type() == kElement && !HasOnlyTextChild(parent) && node->Type() != kText)
                out.Add(u'\n');
        }
        switch (node->Type())
        {
        case kDocument:
            return true;
        case kElement:
            out.Indent(d);
            return PrintStartTag(*static_cast<const BLXmlElement*>(node), out);
        case kText:
            out.Encoded(node->ValueString());
            return false;
        case kComment:
            out.Indent(d);
            out.Add(u"<!--");
            out.Add(node->ValueString());
            out.Add(u"-->");
            return false;
        case kUnknown:
            out.Indent(d);
            out.Add(u'<');
            out.Add(node->ValueString());
            out.Add(u'>');
            return false;
        case kDeclaration:
        {
            const auto* declaration = static_cast<const BLXmlDeclaration*>(node);
            out.Add(u"<?xml ");
            if (!declaration->mVersion.IsEmpty())
            {
                out.Add(u"version=\"");
                out.Add(declaration->mVersion);
                out.Add(u"\" ");
            }
            if (!declaration->mStandalone.IsEmpty())
            {
                out.Add(u"standalone=\"");
                out.Add(declaration->mStandalone);
                out.Add(u"\" ");
            }
            out.Add(u"?>");
            return false;
        }
        default:
            return false;
        }
    };
    auto leave = [&out](const BLXmlNode* node, int32_t d, bool isRoot)
    {
        if (node->Type() == kElement && node->FirstChild() != nullptr)
        {
            if (!HasOnlyTextChild(node))
            {
                out.Add(u'\n');
                out.Indent(d);
            }
            PrintEndTag(*node, out);
        }
        if (!isRoot && node->Parent()->Type() == kDocument)
            out.Add(u'\n');
    };
    Walk(this, depth, enter, leave, [](const BLXmlNode*) { return false; });
    return out.mOk;
}

void BLXmlNode::WriteToString(BLXmlString& target) const
{
    Output out{target};
    auto enter = [&out](const BLXmlNode* node, int32_t, bool) -> bool
    {
        switch (node->Type())
        {
        case kDocument:
            return true;
        case kElement:
            return PrintStartTag(*static_cast<const BLXmlElement*>(node), out);
        case kText:
            out.Encoded(node->ValueString());
            return false;
        case kComment:
            out.Add(u"<!--");
            out.Encoded(node->ValueString());
            out.Add(u"-->");
            return false;
        case kUnknown:
            out.Add(u'<');
            out.Add(node->ValueString());
            out.Add(u'>');
            return false;
        case kDeclaration:
        {
            const auto* declaration = static_cast<const BLXmlDeclaration*>(node);
            out.Add(u"<?xml ");
            const struct
            {
                const char16_t* mName;
                const BLXmlString& mValue;
            } parts[] = {
                {u"version=\"", declaration->mVersion},
                {u"encoding=\"", declaration->mEncoding},
                {u"standalone=\"", declaration->mStandalone},
            };
            for (const auto& part : parts)
            {
                if (part.mValue.IsEmpty())
                    continue;
                out.Add(part.mName);
                out.Encoded(part.mValue);
                out.Add(u"\" ");
            }
            out.Add(u"?>");
            return false;
        }
        default:
            return false;
        }
    };
    auto leave = [&out](const BLXmlNode* node, int32_t, bool)
    {
        if (node->Type() == kElement && node->FirstChild() != nullptr)
            PrintEndTag(*node, out);
    };
    // A document's compact form ends with its first element.
    auto stopAfter = [](const BLXmlNode* node)
    { return node->Type() == kElement && node->Parent()->Type() == kDocument; };
    Walk(this, 0, enter, leave, stopAfter);
}
