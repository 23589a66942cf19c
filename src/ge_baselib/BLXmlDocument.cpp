/*
 * Builds, searches, copies and frees a tree of XML nodes whose root is normally a document. A node
 * owns its children and an element also owns its attributes; lookups run through shared list
 * helpers that take a predicate for name or kind. Storage comes either from the XML allocator, one
 * block at a time, or from the document's arena during parsing, so freeing a document has to tell
 * the two apart. Failed allocations show up as null pointers or as strings without a buffer, and
 * the copying code checks for both. Parse errors climb from a node to its document, which stores
 * them.
 */
#include "ge_baselib/BLXmlDocument.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLFormat.h"

#include <utility>

// ---------------------------------------------------------------------------
// Allocation

void* BLXmlNode::operator new(size_t size) noexcept
{
    // Because this operator is noexcept, a new expression yields null when it returns null and
    // skips the constructor. The null checks after new in this file depend on that; without
    // noexcept the compiler could drop them.
    return BLXmlAlloc(size);
}

void BLXmlNode::operator delete(void* block) noexcept
{
    BLXmlFree(block);
}

void* BLXmlAttribute::operator new(size_t size) noexcept
{
    return BLXmlAlloc(size);
}

void BLXmlAttribute::operator delete(void* block) noexcept
{
    BLXmlFree(block);
}

// ---------------------------------------------------------------------------
// Nodes

namespace
{

// Matches a node whose value is the name (compared as BLXmlString::Equals
// compares). The name must outlive the search.
auto Named(const BLXmlString& wanted)
{
    return [&wanted](const BLXmlNode& node) { return node.ValueString().Equals(wanted); };
}

// Matches an element; of the name when one is given.
auto ElementNamed(const BLXmlString* wanted)
{
    return [wanted](const BLXmlNode& node) {
        return node.Type() == BLXmlNode::kElement &&
               (wanted == nullptr || node.ValueString().Equals(*wanted));
    };
}

} // namespace

BLXmlNode::~BLXmlNode()
{
    // Runs after the derived destructor, so an element's attributes are already gone when its
    // children are deleted.
    DeleteChildren();
}

void BLXmlNode::DeleteChildren()
{
    DeleteAllChildren();
}

BLXmlNode* BLXmlNode::AppendChild(BLXmlNode* node)
{
    if (node == nullptr)
        return nullptr;
    // This node or one above it would close a loop (only a node with
    // children can be above it).
    if (node == this)
        return nullptr;
    // Example: with A above B above C, C.AppendChild(A) walks from B to A, finds the node itself
    // and refuses. A refusal changes nothing, so the node stays with whoever owned it.
    for (const BLXmlNode* x = node->mFirstChild != nullptr ? mParent : nullptr; x != nullptr; x = x->mParent)
    {
        if (x == node)
            return nullptr;
    }
    // A node linked elsewhere moves: it is never owned twice.
    if (node->mParent != nullptr)
        node->mParent->UnlinkChild(node);
    // A node that was already a child of this one has just been unlinked, so appending it again
    // moves it to the end.
    return LinkLast(node);
}

BLXmlNode* BLXmlNode::InsertEndChild(const BLXmlNode& node)
{
    // Links a deep copy, so the argument stays the caller's, unlike AppendChild, which takes over
    // the node itself.
    return LinkLast(node.Clone());
}

BLXmlNode* BLXmlNode::InsertChildBefore(BLXmlNode* before, const BLXmlNode& node)
{
    return LinkCopyBefore(before, node);
}

BLXmlNode* BLXmlNode::InsertChildAfter(BLXmlNode* after, const BLXmlNode& node)
{
    return LinkCopyAfter(after, node);
}

BLXmlNode* BLXmlNode::ReplaceChild(BLXmlNode* old, const BLXmlNode& node)
{
    return LinkCopyInstead(old, node);
}

bool BLXmlNode::RemoveChild(BLXmlNode* node)
{
    return DeleteChild(node);
}

BLXmlNode* BLXmlNode::ChildAfter(const BLXmlNode* previous) const
{
    return ChildAfterLink(previous);
}

BLXmlNode* BLXmlNode::ChildAfter(const char16_t* name, const BLXmlNode* previous) const
{
    // A null previous starts the walk, so a caller can loop by passing each result back in until
    // null comes out. Later steps follow previous's own siblings and do not look at this node.
    if (previous == nullptr)
        return FirstChild(name);
    return previous->NextSibling(name);
}

BLXmlNode* BLXmlNode::FirstChild(const char* name) const
{
    // The predicate holds a reference to the temporary string, which lives until the end of the
    // full expression and so through the whole search. Storing the predicate in a variable first
    // would leave it dangling.
    return FindChild(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::FirstChild(const char16_t* name) const
{
    return FindChild(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::LastChild(const char* name) const
{
    return FindLastChild(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::LastChild(const char16_t* name) const
{
    return FindLastChild(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::NextSibling(const char* name) const
{
    return FindNextSibling(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::NextSibling(const char16_t* name) const
{
    return FindNextSibling(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::PreviousSibling(const char* name) const
{
    return FindPreviousSibling(Named(BLXmlString(name)));
}

BLXmlNode* BLXmlNode::PreviousSibling(const char16_t* name) const
{
    return FindPreviousSibling(Named(BLXmlString(name)));
}

BLXmlElement* BLXmlNode::FirstChildElement() const
{
    // The predicate lets only kElement nodes through, which is what makes the downcast valid.
    return static_cast<BLXmlElement*>(FindChild(ElementNamed(nullptr)));
}

BLXmlElement* BLXmlNode::FirstChildElement(const char* name) const
{
    // A named local, because ElementNamed keeps its address rather than a copy of the name.
    const BLXmlString wanted(name);
    return static_cast<BLXmlElement*>(FindChild(ElementNamed(&wanted)));
}

BLXmlElement* BLXmlNode::FirstChildElement(const char16_t* name) const
{
    const BLXmlString wanted(name);
    return static_cast<BLXmlElement*>(FindChild(ElementNamed(&wanted)));
}

BLXmlElement* BLXmlNode::NextSiblingElement() const
{
    return static_cast<BLXmlElement*>(FindNextSibling(ElementNamed(nullptr)));
}

BLXmlElement* BLXmlNode::NextSiblingElement(const char* name) const
{
    const BLXmlString wanted(name);
    return static_cast<BLXmlElement*>(FindNextSibling(ElementNamed(&wanted)));
}

BLXmlElement* BLXmlNode::NextSiblingElement(const char16_t* name) const
{
    const BLXmlString wanted(name);
    return static_cast<BLXmlElement*>(FindNextSibling(ElementNamed(&wanted)));
}

BLXmlDocument* BLXmlNode::OwnerDocument() const
{
    // The search starts at this node, so a document answers itself; a tree that hangs under no
    // document gives null.
    return static_cast<BLXmlDocument*>(
        FindSelfOrAncestor([](const BLXmlNode& node) { return node.mType == kDocument; }));
}

void BLXmlNode::RecordParseError(int32_t code) const
{
    // Outside a document there is nowhere to store the error, and it is dropped.
    if (BLXmlDocument* document = OwnerDocument())
        document->RecordError(code);
}

BLXmlElement* BLXmlNode::ToElement()
{
    // These conversions go by the stored kind, so each constructor must pass the kind that matches
    // its class.
    return mType == kElement ? static_cast<BLXmlElement*>(this) : nullptr;
}

const BLXmlElement* BLXmlNode::ToElement() const
{
    return mType == kElement ? static_cast<const BLXmlElement*>(this) : nullptr;
}

BLXmlDocument* BLXmlNode::ToDocument()
{
    return mType == kDocument ? static_cast<BLXmlDocument*>(this) : nullptr;
}

BLXmlText* BLXmlNode::ToText()
{
    return mType == kText ? static_cast<BLXmlText*>(this) : nullptr;
}

BLXmlComment* BLXmlNode::ToComment()
{
    return mType == kComment ? static_cast<BLXmlComment*>(this) : nullptr;
}

BLXmlUnknown* BLXmlNode::ToUnknown()
{
    return mType == kUnknown ? static_cast<BLXmlUnknown*>(this) : nullptr;
}

BLXmlDeclaration* BLXmlNode::ToDeclaration()
{
    return mType == kDeclaration ? static_cast<BLXmlDeclaration*>(this) : nullptr;
}

BLXmlNode* BLXmlNode::Clone() const
{
    // CloneSelf copies one node without its children; CopyBelow then applies it to the descendants
    // and rebuilds the structure under the new root. The copy has no parent and belongs to the
    // caller.
    BLXmlNode* root = CloneSelf();
    if (root != nullptr)
        CopyBelow(this, root, [](const BLXmlNode* source) { return source->CloneSelf(); });
    return root;
}

// ---------------------------------------------------------------------------
// Attributes

int32_t BLXmlAttribute::IntValue() const
{
    // Parsed from the text on each call; the attribute stores no number of its own.
    return BLWtoi(mValue.GetText());
}

double BLXmlAttribute::DoubleValue() const
{
    return BLWtof(mValue.GetText());
}

void BLXmlAttribute::SetIntValue(int32_t value)
{
    char16_t buffer[32];
    // The limit of 31 leaves the last unit for the terminator written below. The longest value,
    // -2147483648, takes 11 units.
    BLSnwprintf(buffer, 31, u"%d", value);
    buffer[31] = 0;
    mValue = buffer;
}

void BLXmlAttribute::SetDoubleValue(double value)
{
    // %lf of a double may need 309 digits before the point.
    char16_t buffer[400];
    // With a sign, the point and the standard six decimals the longest value takes 317 units, so
    // it fits. Smaller fractions are lost: 0.0000001 is stored as 0.000000.
    BLSnwprintf(buffer, 399, u"%lf", value);
    buffer[399] = 0;
    mValue = buffer;
}

// ---------------------------------------------------------------------------
// Elements

BLXmlElement::BLXmlElement(const char* name) : BLXmlNode(kElement)
{
    mValue = name;
}

BLXmlElement::BLXmlElement(const char16_t* name) : BLXmlNode(kElement)
{
    mValue = name;
}

BLXmlElement::~BLXmlElement()
{
    // Only the attributes are freed here; the base destructor follows and deletes the children.
    mAttributes.DeleteAll();
}

BLXmlAttribute* BLXmlElement::FirstAttribute() const
{
    return mAttributes.First();
}

BLXmlAttribute* BLXmlElement::LastAttribute() const
{
    return mAttributes.Last();
}

BLXmlAttribute* BLXmlElement::FindAttribute(const BLXmlString& name) const
{
    return mAttributes.Find([&name](const BLXmlAttribute& attribute)
                            { return attribute.mName.Equals(name); });
}

const char16_t* BLXmlElement::Attribute(const char* name) const
{
    const BLXmlAttribute* attribute = FindAttribute(BLXmlString(name));
    return attribute != nullptr ? attribute->Value() : nullptr;
}

const char16_t* BLXmlElement::Attribute(const char16_t* name) const
{
    const BLXmlAttribute* attribute = FindAttribute(BLXmlString(name));
    return attribute != nullptr ? attribute->Value() : nullptr;
}

const char16_t* BLXmlElement::Attribute(const char* name, int32_t* out) const
{
    const char16_t* value = Attribute(name);
    // A missing attribute sets out to 0, as does the text "0"; the returned pointer tells them
    // apart, being null only when the attribute is missing.
    if (out != nullptr)
        *out = value != nullptr ? BLWtoi(value) : 0;
    return value;
}

const char16_t* BLXmlElement::Attribute(const char16_t* name, int32_t* out) const
{
    const char16_t* value = Attribute(name);
    if (out != nullptr)
        *out = value != nullptr ? BLWtoi(value) : 0;
    return value;
}

// Replaces the value of an attribute of this name or adds a new one at the end, so names stay
// unique among those set here. False means that memory ran out, and the element is then as it was
// before.
bool BLXmlElement::SetAttribute(const BLXmlString& name, const BLXmlString& value)
{
    if (BLXmlAttribute* existing = FindAttribute(name))
    {
        // The copy is made first and moved in only when it succeeded, so a failure keeps the old
        // value. A source with a buffer whose copy has none marks the failure; a source without a
        // buffer is a valid value.
        BLXmlString copy(value);
        if (value.HasBuffer() && !copy.HasBuffer())
            return false;
        existing->mValue = std::move(copy);
        return true;
    }
    auto* attribute = new BLXmlAttribute();
    if (attribute == nullptr)
        return false;
    attribute->mName = name;
    attribute->mValue = value;
    // The same test for both strings of a new attribute. It comes before linking, so a half-filled
    // attribute never enters the list.
    if ((name.HasBuffer() && !attribute->mName.HasBuffer()) ||
        (value.HasBuffer() && !attribute->mValue.HasBuffer()))
    {
        delete attribute;
        return false;
    }
    mAttributes.LinkLast(attribute);
    return true;
}

bool BLXmlElement::SetAttribute(const char* name, const char* value)
{
    return SetAttribute(BLXmlString(name), BLXmlString(value));
}

bool BLXmlElement::SetAttribute(const char* name, const char16_t* value)
{
    return SetAttribute(BLXmlString(name), BLXmlString(value));
}

bool BLXmlElement::SetAttribute(const char16_t* name, const char16_t* value)
{
    return SetAttribute(BLXmlString(name), BLXmlString(value));
}

bool BLXmlElement::SetAttribute(const char* name, int32_t value)
{
    char16_t buffer[32];
    BLSnwprintf(buffer, 31, u"%d", value);
    buffer[31] = 0;
    return SetAttribute(BLXmlString(name), BLXmlString(buffer));
}

void BLXmlElement::RemoveAttribute(const char* name)
{
    // The widened temporary lasts until the call returns, so its text can be passed on.
    RemoveAttribute(BLXmlString(name).GetText());
}

void BLXmlElement::RemoveAttribute(const char16_t* name)
{
    BLXmlAttribute* attribute = FindAttribute(BLXmlString(name));
    // Removing a name that is not there does nothing.
    if (attribute != nullptr)
        mAttributes.Delete(attribute);
}

BLXmlNode* BLXmlElement::CloneSelf() const
{
    auto* copy = new BLXmlElement(mValue.GetText());
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    for (const BLXmlAttribute* attribute = FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
    {
        // One attribute that cannot be copied discards the whole element, so a caller gets a
        // complete copy or null. Adding them in list order keeps their order.
        if (!copy->SetAttribute(attribute->mName, attribute->mValue))
        {
            delete copy;
            return nullptr;
        }
    }
    return copy;
}

// ---------------------------------------------------------------------------
// Documents

namespace
{

// Indexed by error code, so the order is fixed: code 8 reads "Error: empty tag." A new text
// belongs at the end, where it shifts no existing code.
const char16_t* const kErrorTexts[] = {
    u"No error",
    u"Error",
    u"Failed to open file",
    u"Memory allocation failed.",
    u"Error parsing Element.",
    u"Failed to read Element name",
    u"Error reading Element value.",
    u"Error reading Attributes.",
    u"Error: empty tag.",
    u"Error reading end tag.",
    u"Error parsing Unknown.",
    u"Error parsing Comment.",
    u"Error parsing Declaration.",
    u"Error document empty.",
};

} // namespace

BLXmlDocument::BLXmlDocument() : BLXmlNode(kDocument) {}

BLXmlDocument::BLXmlDocument(const char* fileName) : BLXmlNode(kDocument)
{
    // The file name becomes the document's node value; nothing is opened or read here.
    mValue = fileName;
}

BLXmlDocument::BLXmlDocument(const char16_t* fileName) : BLXmlNode(kDocument)
{
    mValue = fileName;
}

BLXmlDocument::~BLXmlDocument()
{
    // The tree has to go before the arena, since its nodes may lie in the arena's blocks. It also
    // has to go before the base destructor, which would delete any remaining child as an ordinary
    // heap block.
    FreeTree();
    if (mArena != nullptr)
        mArena->Release();
}

void BLXmlDocument::FreeTree()
{
    // Without an arena plain deletion covers the whole tree.
    if (mArena == nullptr)
    {
        DeleteChildren();
        return;
    }
    int64_t given = 0;
    // KeepNode picks out the nodes that live in the arena and counts their blocks; those are
    // forgotten, while the others are deleted one by one. Both sorts can occur in one tree,
    // because nodes may be added after parsing.
    ReleaseAllChildren([this, &given](BLXmlNode* node) { return KeepNode(node, given); },
                       [](BLXmlNode* node) { BLXmlArena::Forget(node); },
                       [](BLXmlNode* node) { delete node; });
    // The arena gets the total in a single call rather than one for each block.
    mArena->DropBlocks(given);
}

// True when the node lies in the arena, after its strings and attributes have been dealt with.
// given rises by one for the node and one for each arena attribute, besides what DropCounted
// counts: an element with two such attributes adds 3 of its own.
bool BLXmlDocument::KeepNode(BLXmlNode* node, int64_t& given)
{
    const BLXmlArena& arena = *mArena;
    // Only the parser takes nodes from the list, and only of the kinds below.
    if (!arena.Holds(node))
        return false;
    if (node->mType == kElement)
    {
        auto* element = static_cast<BLXmlElement*>(node);
        BLXmlAttribute* next = nullptr;
        for (BLXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr; attribute = next)
        {
            // Read before the attribute is deleted or forgotten, as its link cannot be used
            // afterwards.
            next = attribute->Next();
            // SetAttribute allocates with new, so an element from the arena can carry attributes
            // that are not; these are deleted singly and not counted.
            if (!arena.Holds(attribute))
            {
                delete attribute;
                continue;
            }
            attribute->mName.DropCounted(arena, given);
            attribute->mValue.DropCounted(arena, given);
            BLXmlArena::Forget(attribute);
            ++given;
        }
    }
    else if (node->mType == kDeclaration)
    {
        auto* declaration = static_cast<BLXmlDeclaration*>(node);
        declaration->mVersion.DropCounted(arena, given);
        declaration->mEncoding.DropCounted(arena, given);
        declaration->mStandalone.DropCounted(arena, given);
    }
    // Done for every kind, since the value belongs to the base node.
    node->mValue.DropCounted(arena, given);
    ++given;
    return true;
}

BLXmlArena* BLXmlDocument::ParseArena()
{
    // The first parse creates the arena; later ones reset and reuse it, so a document has at most
    // one.
    if (mArena == nullptr)
        mArena = BLXmlArena::Create();
    else
        mArena->Reset();
    return mArena;
}

const char16_t* BLXmlDocument::ErrorTextOf(int32_t code)
{
    // The bound comes from the table's size and follows when texts are added; with the present 14
    // entries, codes 0 to 13 have their own text.
    if (code < 0 || code >= static_cast<int32_t>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0])))
        return kErrorTexts[0];
    return kErrorTexts[code];
}

void BLXmlDocument::RecordError(int32_t code)
{
    // A later error overwrites an earlier one, so the document reports the last one recorded.
    mError = true;
    mErrorCode = code;
    mErrorText = ErrorTextOf(code);
}

BLXmlNode* BLXmlDocument::CloneSelf() const
{
    auto* copy = NewCopy<BLXmlDocument>();
    if (copy == nullptr)
        return nullptr;
    copy->mError = mError;
    copy->mErrorText = mErrorText;
    return copy;
}

// ---------------------------------------------------------------------------
// The small node kinds

BLXmlNode* BLXmlComment::CloneSelf() const
{
    return NewCopy<BLXmlComment>();
}

BLXmlNode* BLXmlText::CloneSelf() const
{
    return NewCopy<BLXmlText>();
}

BLXmlNode* BLXmlUnknown::CloneSelf() const
{
    return NewCopy<BLXmlUnknown>();
}

BLXmlDeclaration::BLXmlDeclaration(const char* version, const char* encoding, const char* standalone)
    : BLXmlNode(kDeclaration), mVersion(version), mEncoding(encoding), mStandalone(standalone)
{
}

BLXmlDeclaration::BLXmlDeclaration(const char16_t* version, const char16_t* encoding,
                                   const char16_t* standalone)
    : BLXmlNode(kDeclaration), mVersion(version), mEncoding(encoding), mStandalone(standalone)
{
}

BLXmlNode* BLXmlDeclaration::CloneSelf() const
{
    auto* copy = NewCopy<BLXmlDeclaration>();
    if (copy == nullptr)
        return nullptr;
    // The three strings exist only in declarations, so they are copied here, after the shared copy
    // step.
    copy->mVersion = mVersion;
    copy->mEncoding = mEncoding;
    copy->mStandalone = mStandalone;
    return copy;
}

size_t BLXml::WideToNarrowCopy(const char16_t* wide, char* buffer, size_t size)
{
    // The argument order differs: this function takes the source first, BLNarrowCopy the
    // destination.
    return BLNarrowCopy(buffer, size, wide);
}
