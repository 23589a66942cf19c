/*
 * Sizes, writes, reads, searches, copies and converts a tree of named nodes whose elements carry
 * typed attributes. GetSize and Write visit the nodes in a loop through WalkTree, while reading
 * recurses through ReadRecord under a depth limit. A nested record gets the unused rest of the
 * buffer and reports the bytes it used, and the caller then steps past them with Writer::Skip or
 * Reader::Sub. A failure travels upward as -1, from attribute to set to node. The layout is
 * spelled out separately for sizing, writing and reading, so a change to one of them must be made
 * in all three. Objects and texts come from a block list when one is passed and from the heap
 * otherwise.
 */
#include "ge_baselib/BinaryXMLDocument.h"

#include "ge_baselib/BLByteOrder.h"
#include "ge_baselib/BLFormat.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BLXmlString.h"

#include <cstring>
#include <new>

namespace
{

int64_t StringSize(const BLWString& text)
{
    // Four bytes of length and two per UTF-16 unit, so "ab" takes 8 and an empty text 4. The sum
    // is 64-bit because twice a large int32 length would overflow.
    return 4 + 2 * static_cast<int64_t>(text.Length());
}

// Appends bytes to a bounded output; remembers a shortfall.
class Writer
{
public:
    // Null data gives a room of 0, so the first Int fails and no pointer derived from null is ever
    // written through.
    Writer(void* data, int32_t size) : mData(static_cast<uint8_t*>(data)), mSize(data != nullptr ? size : 0)
    {
    }

    void Int(int32_t value)
    {
        // Room has already moved mPos past the value, so the bytes go to the four just before it.
        if (Room(4))
            BLPutLE32(mData + mPos - 4, static_cast<uint32_t>(value));
    }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        // The bit pattern is stored, not a converted number: 1.0f is 0x3F800000 and lands as the
        // bytes 00 00 80 3F.
        Int(static_cast<int32_t>(bits));
    }
    void Double(double value)
    {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        // Low word first, then high, which makes the eight bytes one little-endian 64-bit value.
        // Reader::Double joins them in the same order.
        Int(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        Int(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    }
    void String(const BLWString& text)
    {
        const int32_t length = text.Length();
        Int(length);
        // The result of Int needs no check here: once it has failed, Room refuses everything, even
        // the zero bytes of an empty text.
        if (!Room(2 * static_cast<int64_t>(length)))
            return;
        uint8_t* p = mData + mPos - 2 * length;
        const char16_t* units = text.GetText();
        for (int32_t i = 0; i < length; ++i)
        {
            p[2 * i] = static_cast<uint8_t>(units[i]);
            p[2 * i + 1] = static_cast<uint8_t>(units[i] >> 8);
        }
    }
    bool Ok() const { return mOk; }
    int32_t Result() const { return mOk ? mPos : -1; }
    int32_t Position() const { return mPos; }
    // Accounts for bytes that a nested Write has already placed at Position(); nothing is written
    // here.
    bool Skip(int32_t bytes) { return Room(bytes); }

private:
    // Reserves bytes by advancing mPos, or sets the failure for good. The count is 64-bit so that
    // a text of 1.5 billion units asks for 3 billion bytes and is refused instead of wrapping.
    bool Room(int64_t bytes)
    {
        if (!mOk || bytes > mSize - mPos)
        {
            mOk = false;
            return false;
        }
        mPos += static_cast<int32_t>(bytes);
        return true;
    }

    uint8_t* mData;
    int32_t mSize;
    int32_t mPos = 0;
    bool mOk = true;
};

// Takes bytes from a bounded input; every take is held against what is
// left, and after the first shortfall nothing more is taken.
class Reader
{
public:
    Reader(const void* data, int32_t size)
        : mData(static_cast<const uint8_t*>(data)), mSize(data != nullptr && size > 0 ? size : 0)
    {
    }

    bool Int(int32_t& out)
    {
        // The value is taken only when all four bytes are there, so a shortfall leaves out
        // unchanged.
        if (!Take(4))
            return false;
        out = static_cast<int32_t>(BLGetLE32(mData + mPos - 4));
        return true;
    }
    bool Float(float& out)
    {
        int32_t bits;
        if (!Int(bits))
            return false;
        std::memcpy(&out, &bits, 4);
        return true;
    }
    bool Double(double& out)
    {
        // All eight bytes are claimed at once, so half a double is never consumed as a value.
        if (!Take(8))
            return false;
        const uint64_t bits = static_cast<uint64_t>(BLGetLE32(mData + mPos - 8)) |
                              static_cast<uint64_t>(BLGetLE32(mData + mPos - 4)) << 32;
        std::memcpy(&out, &bits, 8);
        return true;
    }
    // A text into a buffer of exactly its length and the terminator, from
    // the list (the heap for null).
    bool String(BLWString& out, BLXmlArena* list)
    {
        int32_t length;
        // Dividing what is left avoids overflow in 2 * length: with 9 bytes left, at most 4 units
        // are accepted. The check also comes before ResetIn, so a damaged length cannot cause a
        // huge allocation and out keeps its old text.
        if (!Int(length) || length < 0 || length > Left() / 2)
            return Fail();
        const uint8_t* p = mData + mPos;
        mPos += 2 * length;
        out.ResetIn(list, length);
        char16_t* units = out.GetBuffer();
        for (int32_t i = 0; i < length; ++i)
            units[i] = static_cast<char16_t>(BLGetLE16(p + 2 * i));
        units[length] = 0;
        return true;
    }
    // A count of items that take at least itemSize bytes each.
    bool Count(int32_t& out, int32_t itemSize)
    {
        // Bounds the caller's loop before it starts: with 20 bytes left and items of at least 8, a
        // count of 3 is refused. Dividing avoids the overflow that multiplying the count could
        // bring.
        if (!Int(out) || out < 0 || out > Left() / itemSize)
            return Fail();
        return true;
    }
    // Steps past a nested record that was read from Here(). It takes that read's result directly,
    // so a -1 becomes a failure of this reader as well.
    bool Sub(int32_t consumed)
    {
        if (consumed < 0 || consumed > Left())
            return Fail();
        mPos += consumed;
        return true;
    }
    const uint8_t* Here() const { return mData + mPos; }
    int32_t Left() const { return mSize - mPos; }
    int32_t Position() const { return mPos; }

private:
    bool Take(int32_t bytes)
    {
        if (bytes > Left())
            return Fail();
        mPos += bytes;
        return true;
    }
    bool Fail()
    {
        // Moving to the end makes Left() zero, which is how the failure is remembered without a
        // flag.
        mPos = mSize;
        return false;
    }

    const uint8_t* mData;
    int32_t mSize;
    int32_t mPos = 0;
};

// Visits root and its subtree in document order without recursion:
// enter(node) before the children, leave(node) after them. Either may stop
// the walk by returning false.
template <class Enter, class Leave>
bool WalkTree(const BinaryXMLNode* root, Enter enter, Leave leave)
{
    // For a root R with children A and B, where A holds A1, the order is: enter R, A, A1; leave
    // A1, A; enter B; leave B, R. A leaf is left right after it is entered.
    const BinaryXMLNode* node = root;
    for (;;)
    {
        if (!enter(node))
            return false;
        if (node->FirstChild() != nullptr)
        {
            node = node->FirstChild();
            continue;
        }
        for (;;)
        {
            if (!leave(node))
                return false;
            // This test must precede the sibling step: root may itself sit in a larger tree, and
            // its siblings and parent are not part of the walk.
            if (node == root)
                return true;
            if (node->NextSibling() != nullptr)
            {
                node = node->NextSibling();
                break;
            }
            node = node->GetParent();
        }
    }
}

} // namespace

void* BinaryXMLRecord::operator new(size_t size)
{
    void* block = BLXmlAlloc(size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* BinaryXMLRecord::operator new(size_t size, BLXmlArena* list)
{
    if (list == nullptr)
        return operator new(size);
    // A list that cannot supply the block is not an error; the heap is tried next, and only its
    // failure throws.
    void* block = list->Alloc(size);
    return block != nullptr ? block : operator new(size);
}

void BinaryXMLRecord::operator delete(void* block) noexcept
{
    // Serves blocks from the heap and from a list alike, so a plain delete works on a node without
    // knowing where it came from.
    BLXmlFree(block);
}

// The language calls this form only when a constructor throws during new (list); ordinary deletes
// use the one above.
void BinaryXMLRecord::operator delete(void* block, BLXmlArena*) noexcept
{
    BLXmlFree(block);
}

// ---------------------------------------------------------------------------
// Attributes

BinaryXMLAttribute::BinaryXMLAttribute(Unread)
    : mName(static_cast<const char16_t*>(nullptr)), mText(static_cast<const char16_t*>(nullptr))
{
}

void BinaryXMLAttribute::SetInt(int32_t value)
{
    // The type word decides which field is sized, written and converted. The setters leave the
    // fields of other types at their old values, so those must not be read without checking the
    // type.
    mType = kInt;
    mInt = value;
}

void BinaryXMLAttribute::SetFloat(float value)
{
    mType = kFloat;
    mFloat = value;
}

void BinaryXMLAttribute::SetDouble(double value)
{
    mType = kDouble;
    mDouble = value;
}

void BinaryXMLAttribute::SetText(const BLWString& value)
{
    mType = kText;
    mText = value;
}

int32_t BinaryXMLAttribute::GetSize() const
{
    // The name and the type word are always present. An int attribute named "hp" takes 8 + 4 + 4 =
    // 16 bytes; a type outside the four known ones adds no value bytes, just as in Write and
    // ReadFrom.
    int64_t size = StringSize(mName) + 4;
    switch (mType)
    {
    case kInt:
    case kFloat:
        size += 4;
        break;
    case kDouble:
        size += 8;
        break;
    case kText:
        size += StringSize(mText);
        break;
    default:
        break;
    }
    return size > INT32_MAX ? -1 : static_cast<int32_t>(size);
}

int32_t BinaryXMLAttribute::Read(const void* data, int32_t size)
{
    return ReadFrom(data, size, nullptr);
}

int32_t BinaryXMLAttribute::ReadFrom(const void* data, int32_t size, BLXmlArena* list)
{
    Reader in(data, size);
    // The name and type are stored as they are read, so a failure in the value leaves them
    // changed.
    if (!in.String(mName, list) || !in.Int(mType))
        return -1;
    bool ok = true;
    switch (mType)
    {
    case kInt:
        ok = in.Int(mInt);
        break;
    case kFloat:
        ok = in.Float(mFloat);
        break;
    case kDouble:
        ok = in.Double(mDouble);
        break;
    case kText:
        ok = in.String(mText, list);
        break;
    default:
        break;
    }
    // A value of another type leaves the text as it was: the empty text of
    // a new attribute.
    if (mType != kText && !mText.GetText())
        mText.ResetIn(list, 0);
    return ok ? in.Position() : -1;
}

int32_t BinaryXMLAttribute::Write(void* data, int32_t size) const
{
    Writer out(data, size);
    out.String(mName);
    out.Int(mType);
    switch (mType)
    {
    case kInt:
        out.Int(mInt);
        break;
    case kFloat:
        out.Float(mFloat);
        break;
    case kDouble:
        out.Double(mDouble);
        break;
    case kText:
        out.String(mText);
        break;
    default:
        break;
    }
    return out.Result();
}

// ---------------------------------------------------------------------------
// Attribute sets

BinaryXMLAttributeSet::BinaryXMLAttributeSet() = default;

BinaryXMLAttributeSet::~BinaryXMLAttributeSet()
{
    Clear();
}

void BinaryXMLAttributeSet::Clear()
{
    // The count must be reset with the list, since Write stores mCount ahead of the items and a
    // reader relies on the two agreeing.
    mItems.DeleteAll();
    mCount = 0;
}

BinaryXMLAttribute* BinaryXMLAttributeSet::GetFirst() const
{
    return mItems.First();
}

BinaryXMLAttribute* BinaryXMLAttributeSet::GetLast() const
{
    return mItems.Last();
}

BinaryXMLAttribute* BinaryXMLAttributeSet::Find(const BLWString& name) const
{
    return mItems.Find([&name](const BinaryXMLAttribute& a) { return a.mName.EqualsNoCase(name); });
}

void BinaryXMLAttributeSet::Add(BinaryXMLAttribute* attribute)
{
    if (attribute == nullptr)
        return;
    mItems.LinkLast(attribute);
    ++mCount;
}

void BinaryXMLAttributeSet::Remove(BinaryXMLAttribute* attribute)
{
    // Asked first so that mCount drops only for an attribute that really leaves this set.
    if (!mItems.Holds(attribute))
        return;
    mItems.Delete(attribute);
    --mCount;
}

int32_t BinaryXMLAttributeSet::GetSize() const
{
    // Starts with the count word, so an empty set still takes 4 bytes. The total is tested after
    // each item, which keeps the 64-bit sum far from overflow.
    int64_t size = 4;
    for (const BinaryXMLAttribute* a = GetFirst(); a != nullptr; a = a->Next())
    {
        const int32_t one = a->GetSize();
        if (one < 0)
            return -1;
        size += one;
        if (size > INT32_MAX)
            return -1;
    }
    return static_cast<int32_t>(size);
}

int32_t BinaryXMLAttributeSet::Read(const void* data, int32_t size)
{
    return ReadFrom(data, size, nullptr);
}

int32_t BinaryXMLAttributeSet::ReadFrom(const void* data, int32_t size, BLXmlArena* list)
{
    Reader in(data, size);
    int32_t count;
    // An attribute record takes at least its name length and type word.
    if (!in.Count(count, 8))
        return -1;
    for (int32_t i = 0; i < count; ++i)
    {
        // Made without text buffers, because ReadFrom provides them from the list; building empty
        // ones first would be wasted work.
        auto* attribute = new (list) BinaryXMLAttribute(BinaryXMLAttribute::Unread{});
        if (!in.Sub(attribute->ReadFrom(in.Here(), in.Left(), list)))
        {
            // The attribute is not in the set yet, so it must be deleted here. Those added earlier
            // stay.
            delete attribute;
            return -1;
        }
        Add(attribute);
    }
    return in.Position();
}

int32_t BinaryXMLAttributeSet::Write(void* data, int32_t size) const
{
    Writer out(data, size);
    out.Int(mCount);
    // Testing Ok before each step matters: after a failed count word, for instance with null data,
    // no address is computed from data.
    for (const BinaryXMLAttribute* a = GetFirst(); a != nullptr && out.Ok(); a = a->Next())
    {
        const int32_t at = out.Position();
        // The attribute writes through a Writer of its own over the remaining room, so this one
        // has to skip the bytes afterwards.
        const int32_t n = a->Write(static_cast<uint8_t*>(data) + at, size - at);
        if (n < 0 || !out.Skip(n))
            return -1;
    }
    return out.Result();
}

// ---------------------------------------------------------------------------
// Nodes

BinaryXMLNode::BinaryXMLNode(int32_t kind, Unread) : mKind(kind), mName(static_cast<const char16_t*>(nullptr))
{
}

BinaryXMLNode::~BinaryXMLNode()
{
    DeleteChildren();
}

void BinaryXMLNode::DeleteChildren()
{
    DeleteAllChildren();
}

BinaryXMLNode* BinaryXMLNode::LinkEndChild(BinaryXMLNode* node)
{
    return LinkLast(node);
}

BinaryXMLNode* BinaryXMLNode::InsertEndChild(const BinaryXMLNode& node)
{
    // The copy is complete before it is linked, so node may be this node or one of its ancestors
    // without the copy growing into itself.
    return LinkLast(node.Clone());
}

BinaryXMLNode* BinaryXMLNode::InsertBeforeChild(BinaryXMLNode* before, const BinaryXMLNode& node)
{
    return LinkCopyBefore(before, node);
}

BinaryXMLNode* BinaryXMLNode::InsertAfterChild(BinaryXMLNode* after, const BinaryXMLNode& node)
{
    return LinkCopyAfter(after, node);
}

BinaryXMLNode* BinaryXMLNode::ReplaceChild(BinaryXMLNode* old, const BinaryXMLNode& node)
{
    return LinkCopyInstead(old, node);
}

bool BinaryXMLNode::RemoveChild(BinaryXMLNode* child)
{
    return DeleteChild(child);
}

namespace
{

// Matches a node of the name (any case). The name must outlive the search.
auto Named(const BLWString& wanted)
{
    // Holds a reference only. The callers below pass a temporary, which lives until the end of
    // their return expression and so through the whole search.
    return [&wanted](const BinaryXMLNode& node) { return node.GetName().EqualsNoCase(wanted); };
}

// Matches an element; of the name (any case) when one is given.
auto ElementNamed(const BLWString* wanted)
{
    // Takes a pointer so that null can mean any element. Callers with a name keep it in a local
    // variable until the search is done.
    return [wanted](const BinaryXMLNode& node)
    {
        return node.GetKind() == BinaryXMLNode::kElement &&
               (wanted == nullptr || node.GetName().EqualsNoCase(*wanted));
    };
}

} // namespace

BinaryXMLNode* BinaryXMLNode::FirstChild(const char* name) const
{
    return FindChild(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::FirstChild(const char16_t* name) const
{
    return FindChild(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::LastChild(const char* name) const
{
    return FindLastChild(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::LastChild(const char16_t* name) const
{
    return FindLastChild(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::PreviousSibling(const char* name) const
{
    return FindPreviousSibling(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::PreviousSibling(const char16_t* name) const
{
    return FindPreviousSibling(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::NextSibling(const char* name) const
{
    return FindNextSibling(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::NextSibling(const char16_t* name) const
{
    return FindNextSibling(Named(BLWString(name)));
}

BinaryXMLNode* BinaryXMLNode::IterateChildren(const BinaryXMLNode* previous) const
{
    return ChildAfterLink(previous);
}

BinaryXMLNode* BinaryXMLNode::IterateChildren(const char* name, const BinaryXMLNode* previous) const
{
    // A null previous starts the search. Otherwise it goes on along previous's own siblings and
    // this node is not consulted, so previous must be one of its children.
    return previous == nullptr ? FirstChild(name) : previous->NextSibling(name);
}

BinaryXMLNode* BinaryXMLNode::IterateChildren(const char16_t* name, const BinaryXMLNode* previous) const
{
    return previous == nullptr ? FirstChild(name) : previous->NextSibling(name);
}

BinaryXMLElement* BinaryXMLNode::FirstChildElement() const
{
    return static_cast<BinaryXMLElement*>(FindChild(ElementNamed(nullptr)));
}

BinaryXMLElement* BinaryXMLNode::FirstChildElement(const char* name) const
{
    // The temporary lives until the full expression ends, so the pointer stays valid during the
    // call.
    return FirstChildElement(BLWString(name).GetText());
}

BinaryXMLElement* BinaryXMLNode::FirstChildElement(const char16_t* name) const
{
    const BLWString wanted(name);
    return static_cast<BinaryXMLElement*>(FindChild(ElementNamed(&wanted)));
}

BinaryXMLElement* BinaryXMLNode::NextSiblingElement() const
{
    return static_cast<BinaryXMLElement*>(FindNextSibling(ElementNamed(nullptr)));
}

BinaryXMLElement* BinaryXMLNode::NextSiblingElement(const char* name) const
{
    return NextSiblingElement(BLWString(name).GetText());
}

BinaryXMLElement* BinaryXMLNode::NextSiblingElement(const char16_t* name) const
{
    const BLWString wanted(name);
    return static_cast<BinaryXMLElement*>(FindNextSibling(ElementNamed(&wanted)));
}

BinaryXMLDocument* BinaryXMLNode::GetDocument() const
{
    return static_cast<BinaryXMLDocument*>(
        FindSelfOrAncestor([](const BinaryXMLNode& node) { return node.mKind == kDocument; }));
}

BinaryXMLElement* BinaryXMLNode::ToElement()
{
    // The kind word stands in for a runtime type check. It is set by the constructors, and the
    // cast relies on kElement being given to BinaryXMLElement objects alone.
    return mKind == kElement ? static_cast<BinaryXMLElement*>(this) : nullptr;
}

const BinaryXMLElement* BinaryXMLNode::ToElement() const
{
    return mKind == kElement ? static_cast<const BinaryXMLElement*>(this) : nullptr;
}

// ---------------------------------------------------------------------------
// Byte images

int32_t BinaryXMLNode::GetSize() const
{
    int64_t size = 0;
    const bool ok = WalkTree(
        this,
        [&](const BinaryXMLNode* node)
        {
            // Name, child count and, below the starting node, the kind word that the parent's
            // record puts before each child. An unnamed document with one element "ab" and no
            // attributes takes 8 + (8 + 4 + 4 + 4) = 28 bytes, the last 4 being the attribute
            // count.
            size += StringSize(node->mName) + 4 + (node != this ? 4 : 0);
            if (const BinaryXMLElement* element = node->ToElement())
            {
                const int32_t attributes = element->GetAttributes().GetSize();
                if (attributes < 0)
                    return false;
                size += attributes;
            }
            // Stops the walk as soon as the total passes the int32 range, which turns the result
            // into -1.
            return size <= INT32_MAX;
        },
        [](const BinaryXMLNode*) { return true; });
    return ok ? static_cast<int32_t>(size) : -1;
}

int32_t BinaryXMLNode::Write(void* data, int32_t size) const
{
    Writer out(data, size);
    const bool ok = WalkTree(
        this,
        [&](const BinaryXMLNode* node)
        {
            // The starting node gets no kind word: whoever reads the image back must already know
            // what kind of node it is.
            if (node != this)
                out.Int(node->mKind);
            out.String(node->mName);
            out.Int(node->mChildCount);
            return out.Ok();
        },
        [&](const BinaryXMLNode* node)
        {
            // An element's attributes follow its children.
            if (const BinaryXMLElement* element = node->ToElement())
            {
                // The offset is taken here, after all children have been written, because only
                // then is the start of the attributes known.
                const int32_t at = out.Position();
                const int32_t n = element->GetAttributes().Write(static_cast<uint8_t*>(data) + at, size - at);
                if (n < 0 || !out.Skip(n))
                    return false;
            }
            return out.Ok();
        });
    return ok ? out.Result() : -1;
}

int32_t BinaryXMLNode::Read(const void* data, int32_t size)
{
    if (data == nullptr || size <= 0)
        return -1;
    // No list is passed, so nodes and texts come from the heap. Children read are appended to
    // those already present, since nothing here empties the node.
    return ReadRecord(static_cast<const uint8_t*>(data), size, 0, nullptr, false);
}

int32_t BinaryXMLNode::ReadRecord(const uint8_t* data, int32_t size, int32_t depth, BLXmlArena* list,
                                  bool listName)
{
    // The starting node has depth 0, so a node at depth 1000 is still read and one at 1001 is
    // refused. This bounds the recursion, which a small image could otherwise drive very deep.
    if (depth > kMaxDepth)
        return -1;
    Reader in(data, size);
    int32_t count;
    // A child takes at least its kind word.
    if (!in.String(mName, listName ? list : nullptr))
    {
        // a node left in the tree has a name, empty when it was not read
        if (mName.GetText() == nullptr)
            mName.ResetIn(listName ? list : nullptr, 0);
        return -1;
    }
    if (!in.Count(count, 4))
        return -1;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t kind;
        if (!in.Int(kind))
            return -1;
        BinaryXMLNode* child;
        if (kind == kDocument)
            child = new (list) BinaryXMLDocument(Unread{});
        else if (kind == kElement)
            child = new (list) BinaryXMLElement(Unread{});
        else
            continue; // only the kind word of an unknown child
        // Linked before it is read, so the tree owns the child whatever happens next. On failure
        // it stays with what it has, and nothing needs deleting here.
        LinkEndChild(child);
        // The child reads with its own Reader over the rest of the bytes; Sub then moves this one
        // past the record. Children always take their names from the list too.
        if (!in.Sub(child->ReadRecord(in.Here(), in.Left(), depth + 1, list, true)))
            return -1;
    }
    if (BinaryXMLElement* element = ToElement())
    {
        // Must come after the child loop, since the attributes follow the children in the image.
        if (!in.Sub(element->mAttributes.ReadFrom(in.Here(), in.Left(), list)))
            return -1;
    }
    return in.Position();
}

// ---------------------------------------------------------------------------
// Copies and conversion

BinaryXMLNode* BinaryXMLNode::CloneTree() const
{
    BinaryXMLNode* root = CloneSelf();
    // CloneSelf copies a single node, and CopyBelow applies it to everything underneath, so each
    // class has to copy only its own data.
    if (root != nullptr)
        CopyBelow(this, root, [](const BinaryXMLNode* source) { return source->CloneSelf(); });
    return root;
}

bool BinaryXMLNode::ToXml(BLXmlDocument* document) const
{
    if (document == nullptr)
        return false;
    bool ok = true;
    // One node alone; null (and a false result) when memory runs out.
    auto convert = [&ok](const BinaryXMLNode* source) -> BLXmlNode*
    {
        if (source->GetKind() == kDocument)
        {
            auto* node = new BLXmlDocument();
            if (node == nullptr)
                ok = false;
            else
                node->SetValue(source->GetName().GetText());
            return node;
        }
        auto* element = new BLXmlElement(BLString(source->GetName().GetText()).GetText());
        if (element == nullptr)
        {
            ok = false;
            return nullptr;
        }
        // ToElement is used without a null test, which holds because a node that is not a document
        // is an element: ReadRecord creates no other kind.
        for (const BinaryXMLAttribute* a = source->ToElement()->FirstAttribute(); a != nullptr; a = a->Next())
        {
            // Large enough for any double under "%f": a sign, up to 309 integer digits, the point
            // and 6 decimals make 317 units. Six decimals also mean that 0.0000001 comes out as
            // 0.000000.
            char16_t buffer[400];
            const char16_t* value = buffer;
            switch (a->GetType())
            {
            case BinaryXMLAttribute::kInt:
                BLSnwprintf(buffer, 399, u"%d", a->GetInt());
                break;
            case BinaryXMLAttribute::kFloat:
                BLSnwprintf(buffer, 399, u"%f", static_cast<double>(a->GetFloat()));
                break;
            case BinaryXMLAttribute::kDouble:
                BLSnwprintf(buffer, 399, u"%f", a->GetDouble());
                break;
            case BinaryXMLAttribute::kText:
                value = a->GetText().GetText() != nullptr ? a->GetText().GetText() : u"";
                break;
            default:
                ok = false;
                // Continues the attribute loop, not the switch: the attribute is left out of the
                // XML element and the rest are still converted.
                continue;
            }
            buffer[399] = 0;
            if (!element->SetAttribute(a->GetName().GetText() != nullptr ? a->GetName().GetText() : u"",
                                       value))
                ok = false;
        }
        return element;
    };

    // A document's children become the document's; an element converts as
    // the document's child.
    if (mKind == kDocument)
    {
        document->SetValue(mName.GetText());
        CopyBelow(this, document, convert);
    }
    else if (BLXmlNode* copy = document->AppendChild(convert(this)))
    {
        CopyBelow(this, copy, convert);
    }
    return ok;
}
