#pragma once
// BinaryXML: the base library's typed element tree. Elements hold child
// elements and attributes as in XML, but every attribute value keeps its type
// (int, float, double or wide text), and the tree is stored as a compact
// binary image read back in one pass. Object prototypes are stored this way.
//
// The file holds exactly one record, that of the document node; there is no
// magic number, version or header. Integers are little-endian int32, text is
// an int32 count of UTF-16 units followed by the units (UTF-16LE, no
// terminator):
//
//   node record (kind 0):  name, child count c, then c times: int32 kind
//                          (0 or 1) and a node or element record; a child
//                          of any other kind is only its kind word
//   element record:        name, child count, children (as above), then
//                          int32 attribute count m and m attribute records
//   attribute record:      name, int32 type, value: type 1 int32, 2 float32,
//                          3 float64, 4 a text; any other type nothing
//
// Reading holds every count and length against the bytes that remain, and
// refuses trees nested deeper than kMaxDepth. Deleting, copying, sizing,
// writing and converting a tree never recurse. Names are compared without
// regard to case. Main thread only.
//
// A document that loads takes the nodes, attributes and texts below it from
// a block list of its own (BLXmlArena): they lie side by side in pages that
// go back to the heap together. Each of them holds the list alive, so a node
// taken into another tree stays valid after its document went.

#include "ge_baselib/BLItemLinks.h"
#include "ge_baselib/BLNodeLinks.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"

#include <cstddef>
#include <cstdint>

class BLXmlArena;
class BLXmlDocument;
class BinaryXMLDocument;
class BinaryXMLElement;

// Every part of the tree that has a byte image.
class BinaryXMLRecord
{
public:
    virtual ~BinaryXMLRecord() = default;

    // Nodes and attributes are blocks of the XML layer (BLXmlAlloc): a tree
    // is many small objects, made and deleted together. The second form
    // takes the block from a block list (the heap's when it is null).
    static void* operator new(size_t size);
    static void* operator new(size_t size, BLXmlArena* list);
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, BLXmlArena* list) noexcept;
    // The bytes Write produces; -1 when the image would not fit in 2 GiB.
    virtual int32_t GetSize() const { return 0; }
    // Rebuilds the object from the image at data, which holds size bytes;
    // the bytes consumed, or -1 when the record is damaged or runs past the
    // end (what was read so far stays).
    virtual int32_t Read(const void* /*data*/, int32_t /*size*/) { return 0; }
    // Writes the image into data, which has room for size bytes; the bytes
    // written, or -1 when the room is short.
    virtual int32_t Write(void* /*data*/, int32_t /*size*/) const { return 0; }
};

// One typed attribute of an element; Next and Previous walk the element's set
// (null at its end).
class BinaryXMLAttribute : public BinaryXMLRecord, public BLItemLinks<BinaryXMLAttribute>
{
public:
    enum Type : int32_t
    {
        kNone = 0,
        kInt = 1,
        kFloat = 2,
        kDouble = 3,
        kText = 4,
    };

    BinaryXMLAttribute() = default;
    explicit BinaryXMLAttribute(const BLWString& name) : mName(name) {}

    int32_t GetSize() const override;
    int32_t Read(const void* data, int32_t size) override;
    int32_t Write(void* data, int32_t size) const override;

    const BLWString& GetName() const { return mName; }
    void SetName(const BLWString& name) { mName = name; }
    // The type word; only the value it names is meaningful.
    int32_t GetType() const { return mType; }
    int32_t GetInt() const { return mInt; }
    float GetFloat() const { return mFloat; }
    double GetDouble() const { return mDouble; }
    const BLWString& GetText() const { return mText; }
    // Each setter sets the type too.
    void SetInt(int32_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetText(const BLWString& value);

private:
    friend class BinaryXMLAttributeSet;
    friend class BinaryXMLElement;

    // An attribute to be read: no text buffers yet.
    struct Unread
    {
    };
    explicit BinaryXMLAttribute(Unread);
    // Read, with the texts taken from the list (the heap for null).
    int32_t ReadFrom(const void* data, int32_t size, BLXmlArena* list);

    BLWString mName;
    int32_t mType = kNone;
    int32_t mInt = 0;
    float mFloat = 0.0f;
    double mDouble = 0.0;
    BLWString mText;
};

// The attributes of an element in the order of first setting.
class BinaryXMLAttributeSet : public BinaryXMLRecord
{
public:
    BinaryXMLAttributeSet();
    ~BinaryXMLAttributeSet() override;
    BinaryXMLAttributeSet(const BinaryXMLAttributeSet&) = delete;
    BinaryXMLAttributeSet& operator=(const BinaryXMLAttributeSet&) = delete;

    int32_t GetSize() const override;
    // Appends the attributes read (the set is not emptied first).
    int32_t Read(const void* data, int32_t size) override;
    // The same, with the attributes and their texts taken from the list (the
    // heap for null).
    int32_t ReadFrom(const void* data, int32_t size, BLXmlArena* list);
    int32_t Write(void* data, int32_t size) const override;

    int32_t GetCount() const { return mCount; }
    // Null when the set is empty.
    BinaryXMLAttribute* GetFirst() const;
    BinaryXMLAttribute* GetLast() const;
    BinaryXMLAttribute* Find(const BLWString& name) const;
    // Takes the attribute and appends it.
    void Add(BinaryXMLAttribute* attribute);
    // Unlinks and deletes an attribute of the set; any other is left alone.
    void Remove(BinaryXMLAttribute* attribute);
    void Clear();

private:
    int32_t mCount = 0;
    BLItemList<BinaryXMLAttribute> mItems;
};

class BinaryXMLNode : public BinaryXMLRecord, public BLNodeLinks<BinaryXMLNode>
{
public:
    enum Kind : int32_t
    {
        kDocument = 0,
        kElement = 1,
    };
    // Deeper trees are refused when read.
    static constexpr int32_t kMaxDepth = 1000;

    // Deletes the children (without recursion).
    ~BinaryXMLNode() override;

    int32_t GetSize() const override;
    int32_t Read(const void* data, int32_t size) override;
    int32_t Write(void* data, int32_t size) const override;

    int32_t GetKind() const { return mKind; }
    // A deep copy: the same name, attributes in the same order and copies of
    // all children.
    virtual BinaryXMLNode* Clone() const = 0;

    const BLWString& GetName() const { return mName; }
    void SetName(const BLWString& name) { mName = name; }
    int32_t GetChildCount() const { return mChildCount; }
    BinaryXMLNode* GetParent() const { return mParent; }

    // Children. LinkEndChild adopts the node; the others insert a Clone and
    // return it (null when the reference node is null or not a child of this
    // node). ReplaceChild deletes the old child.
    BinaryXMLNode* InsertEndChild(const BinaryXMLNode& node);
    BinaryXMLNode* LinkEndChild(BinaryXMLNode* node);
    BinaryXMLNode* InsertBeforeChild(BinaryXMLNode* before, const BinaryXMLNode& node);
    BinaryXMLNode* InsertAfterChild(BinaryXMLNode* after, const BinaryXMLNode& node);
    BinaryXMLNode* ReplaceChild(BinaryXMLNode* old, const BinaryXMLNode& node);
    bool RemoveChild(BinaryXMLNode* child);
    void DeleteChildren();

    BinaryXMLNode* FirstChild() const { return mFirstChild; }
    BinaryXMLNode* LastChild() const { return mLastChild; }
    BinaryXMLNode* NextSibling() const { return mNext; }
    BinaryXMLNode* PreviousSibling() const { return mPrev; }
    BinaryXMLNode* FirstChild(const char* name) const;
    BinaryXMLNode* FirstChild(const char16_t* name) const;
    BinaryXMLNode* LastChild(const char* name) const;
    BinaryXMLNode* LastChild(const char16_t* name) const;
    BinaryXMLNode* PreviousSibling(const char* name) const;
    BinaryXMLNode* PreviousSibling(const char16_t* name) const;
    BinaryXMLNode* NextSibling(const char* name) const;
    BinaryXMLNode* NextSibling(const char16_t* name) const;
    BinaryXMLNode* IterateChildren(const BinaryXMLNode* previous) const;
    BinaryXMLNode* IterateChildren(const char* name, const BinaryXMLNode* previous) const;
    BinaryXMLNode* IterateChildren(const char16_t* name, const BinaryXMLNode* previous) const;
    BinaryXMLElement* FirstChildElement() const;
    BinaryXMLElement* FirstChildElement(const char* name) const;
    BinaryXMLElement* FirstChildElement(const char16_t* name) const;
    BinaryXMLElement* NextSiblingElement() const;
    BinaryXMLElement* NextSiblingElement(const char* name) const;
    BinaryXMLElement* NextSiblingElement(const char16_t* name) const;
    // This node or the nearest ancestor of kind 0.
    BinaryXMLDocument* GetDocument() const;

    // Copies the tree into an XML document: the document takes this node's
    // name; elements become XML elements of the same (narrowed) name with
    // their attributes as text (int "%d", float and double "%f"), kind-0
    // nodes become XML document nodes. False when an attribute of another
    // type was met or memory ran out; the conversion goes on regardless.
    bool ToXml(BLXmlDocument* document) const;

    BinaryXMLElement* ToElement();
    const BinaryXMLElement* ToElement() const;

protected:
    explicit BinaryXMLNode(int32_t kind) : mKind(kind) {}
    // A node to be read: its name has no buffer yet.
    struct Unread
    {
    };
    BinaryXMLNode(int32_t kind, Unread);

    // A copy of this node alone, without children.
    virtual BinaryXMLNode* CloneSelf() const = 0;
    // Clone: this node's CloneSelf with copies of all children below it.
    BinaryXMLNode* CloneTree() const;

private:
    friend class BinaryXMLDocument;

    // Reads the record of this node (its kind word already consumed); the
    // nodes below and their texts come from the list (the heap for null),
    // and this node's name too when listName is set.
    int32_t ReadRecord(const uint8_t* data, int32_t size, int32_t depth, BLXmlArena* list, bool listName);

    int32_t mKind;
    BLWString mName;
};

class BinaryXMLElement : public BinaryXMLNode
{
public:
    BinaryXMLElement() : BinaryXMLNode(kElement) {}
    explicit BinaryXMLElement(const char* name);
    explicit BinaryXMLElement(const char16_t* name);
    explicit BinaryXMLElement(const BLWString& name);

    BinaryXMLNode* Clone() const override;

    // Changes the type and value of the attribute of that name in place, or
    // appends a new one. Narrow text is widened byte by byte; a bool is the
    // int 0 or 1.
    void SetAttribute(const char* name, const char* value);
    void SetAttribute(const char* name, const char16_t* value);
    void SetAttribute(const char* name, const BLWString& value);
    void SetAttribute(const char* name, const BLString& value);
    void SetAttribute(const char* name, int32_t value);
    void SetAttribute(const char* name, float value);
    void SetAttribute(const char* name, double value);
    void SetAttribute(const char* name, bool value);
    void SetAttribute(const char16_t* name, const char16_t* value);
    void SetAttribute(const char16_t* name, const BLWString& value);
    void SetAttribute(const char16_t* name, const BLString& value);
    void SetAttribute(const char16_t* name, int32_t value);
    void SetAttribute(const char16_t* name, float value);
    void SetAttribute(const char16_t* name, double value);
    void SetAttribute(const char16_t* name, bool value);

    // True and the value when the attribute exists with exactly the matching
    // type (bool reads an int: non-zero is true); otherwise false and out
    // unchanged. Ints are never converted to floats or back.
    bool GetAttribute(const char* name, int32_t& out) const;
    bool GetAttribute(const char* name, float& out) const;
    bool GetAttribute(const char* name, double& out) const;
    bool GetAttribute(const char* name, BLString& out) const;
    bool GetAttribute(const char* name, BLWString& out) const;
    bool GetAttribute(const char* name, bool& out) const;
    bool GetAttribute(const char16_t* name, int32_t& out) const;
    bool GetAttribute(const char16_t* name, float& out) const;
    bool GetAttribute(const char16_t* name, double& out) const;
    bool GetAttribute(const char16_t* name, BLString& out) const;
    bool GetAttribute(const char16_t* name, BLWString& out) const;
    bool GetAttribute(const char16_t* name, bool& out) const;

    void RemoveAttribute(const char* name);
    void RemoveAttribute(const char16_t* name);

    BinaryXMLAttributeSet& GetAttributes() { return mAttributes; }
    const BinaryXMLAttributeSet& GetAttributes() const { return mAttributes; }
    BinaryXMLAttribute* FirstAttribute() const { return mAttributes.GetFirst(); }
    BinaryXMLAttribute* LastAttribute() const { return mAttributes.GetLast(); }
    int32_t GetAttributeCount() const { return mAttributes.GetCount(); }

protected:
    BinaryXMLNode* CloneSelf() const override;

private:
    friend class BinaryXMLNode;

    explicit BinaryXMLElement(Unread unread) : BinaryXMLNode(kElement, unread) {}

    // The attribute of that name, made (empty, type 0) when missing.
    BinaryXMLAttribute* Attribute(const BLWString& name);
    const BinaryXMLAttribute* FindTyped(const BLWString& name, int32_t type) const;

    BinaryXMLAttributeSet mAttributes;
};

class BinaryXMLDocument : public BinaryXMLNode
{
public:
    BinaryXMLDocument() : BinaryXMLNode(kDocument) {}
    explicit BinaryXMLDocument(const char* path);
    explicit BinaryXMLDocument(const char16_t* path);
    explicit BinaryXMLDocument(const BLWString& path);
    // Deletes the tree, then drops the document's block list (which lives on
    // while nodes taken from it live elsewhere).
    ~BinaryXMLDocument() override;

    BinaryXMLNode* Clone() const override;
    // Reads as every node does; what is read below the document comes from
    // its block list.
    int32_t Read(const void* data, int32_t size) override;

    // Reads the file named by the document's name (through the mounts, no
    // compression). True only when its one record used exactly the file's
    // bytes; the name becomes the one stored in the file. A failed load may
    // leave the children read so far.
    bool Load();
    bool Load(const char* path);
    bool Load(const char16_t* path);
    // Writes the tree to the file named by the document's name; true when
    // every byte reached the file. A failed save leaves the old file.
    bool Save() const;
    bool Save(const char* path);
    bool Save(const char16_t* path);

    // Rebuilds the document from a file image; true when the record used
    // exactly size bytes.
    bool LoadFromMemory(const void* data, int32_t size);

    // The first child element, whatever its name.
    BinaryXMLElement* RootElement() const { return FirstChildElement(); }

    // The block list that loads take the tree from, for tests; null before
    // the first load.
    const BLXmlArena* GetLoadList() const { return mList; }

protected:
    BinaryXMLNode* CloneSelf() const override;

private:
    friend class BinaryXMLNode;

    explicit BinaryXMLDocument(Unread unread) : BinaryXMLNode(kDocument, unread) {}
    // The block list that loads take the tree from; made on first use (null
    // when memory runs out: the heap then serves). A list that no block uses
    // any more is emptied for the next load.
    BLXmlArena* LoadList();

    BLXmlArena* mList = nullptr;
};
