#pragma once
// The base library's XML layer: a small document model that holds every
// character as a UTF-16 code unit. Settings, the strings meta list, unit and
// mission descriptions, GUI layouts and most other XML data are read through
// it; documents are written as UTF-16LE with the byte-order mark FF FE.
//
// The dialect is tolerant and has decisions of its own:
// - end tags match their start tags without regard to case;
// - only &amp; &lt; &gt; &quot; &apos; and two-digit references "&#xHH;" are
//   decoded (a decimal reference stays as written);
// - text content is always condensed: leading and trailing white space
//   dropped, inner runs become one space;
// - CDATA sections and document types are opaque unknown nodes;
// - an `if` element whose first attribute is platform="WINDOWS" is resolved
//   while parsing: it ends at once, empty, and its content follows it as
//   siblings; with any other platform its elements are dropped;
// - input without a byte-order mark is Latin-1 text.
//
// Errors never throw. A failing step records a code and text on the document
// that owns the node and the parse stops; nodes parsed before the error stay
// in the document. A failure inside an element ends as error 6, because each
// enclosing element records its own failure over the child's. Parse never
// writes into the caller's text, and nesting deeper than kMaxDepth fails the
// parse instead of exhausting the stack. Deleting a tree never recurses.
//
// Documents are used by one thread at a time.

#include "ge_baselib/BLItemLinks.h"
#include "ge_baselib/BLNodeLinks.h"
#include "ge_baselib/BLXmlString.h"

#include <cstddef>
#include <cstdint>

class BLFile;
class BLXmlAttribute;
class BLXmlComment;
class BLXmlDeclaration;
class BLXmlDocument;
class BLXmlElement;
class BLXmlText;
class BLXmlUnknown;

class BLXmlNode : public BLNodeLinks<BLXmlNode>
{
public:
    enum NodeType : int32_t
    {
        kDocument = 0,
        kElement = 1,
        kComment = 2,
        kUnknown = 3,
        kText = 4,
        kDeclaration = 5,
    };

    // Deletes the children first (without recursion), then the value.
    virtual ~BLXmlNode();

    // Parses the node from the text; the position after the node, or null on
    // failure (recorded on the owning document). The text is never written.
    virtual const char16_t* Parse(const char16_t* text) = 0;

    // Nodes and attributes come from the engine heap; `new` gives null when
    // it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    int32_t Type() const { return mType; }
    // A deep copy with the same value and user word; null when memory runs
    // out (a child that cannot be copied is left out of the copy).
    BLXmlNode* Clone() const;

    // The indented form written to files; depth × four spaces of indent.
    void Print(BLFile* file, int32_t depth) const;
    // False when memory ran out (the target then holds part of the form).
    bool Print(BLXmlString& target, int32_t depth) const;
    // The compact form, appended to target.
    void WriteToString(BLXmlString& target) const;
    // Writes FF FE and the printed form of this node through the file system.
    bool SaveFile(const char* path) const;
    bool SaveFile(const char16_t* path) const;

    // Children. AppendChild adopts the node, taking it out of the tree it is
    // linked in, if any (null for this node or one above it: that would be a
    // loop); the inserting operations link a Clone of it and return the copy
    // (null when the reference node is not a child of this node or the copy
    // fails).
    BLXmlNode* AppendChild(BLXmlNode* node);
    BLXmlNode* InsertEndChild(const BLXmlNode& node);
    BLXmlNode* InsertChildBefore(BLXmlNode* before, const BLXmlNode& node);
    BLXmlNode* InsertChildAfter(BLXmlNode* after, const BLXmlNode& node);
    BLXmlNode* ReplaceChild(BLXmlNode* old, const BLXmlNode& node);
    bool RemoveChild(BLXmlNode* node);
    void DeleteChildren();

    // Walking. The by-name forms compare values with BLXmlString::Equals.
    BLXmlNode* Parent() const { return mParent; }
    BLXmlNode* FirstChild() const { return mFirstChild; }
    BLXmlNode* LastChild() const { return mLastChild; }
    BLXmlNode* NextSibling() const { return mNext; }
    BLXmlNode* PreviousSibling() const { return mPrev; }
    // False for a node whose parse stopped at an error: it stays in the
    // document with what was read of it, which may be cut short.
    bool IsComplete() const { return mComplete; }
    BLXmlNode* ChildAfter(const BLXmlNode* previous) const;
    BLXmlNode* ChildAfter(const char16_t* name, const BLXmlNode* previous) const;
    BLXmlNode* FirstChild(const char* name) const;
    BLXmlNode* FirstChild(const char16_t* name) const;
    BLXmlNode* LastChild(const char* name) const;
    BLXmlNode* LastChild(const char16_t* name) const;
    BLXmlNode* NextSibling(const char* name) const;
    BLXmlNode* NextSibling(const char16_t* name) const;
    BLXmlNode* PreviousSibling(const char* name) const;
    BLXmlNode* PreviousSibling(const char16_t* name) const;
    BLXmlElement* FirstChildElement() const;
    BLXmlElement* FirstChildElement(const char* name) const;
    BLXmlElement* FirstChildElement(const char16_t* name) const;
    BLXmlElement* NextSiblingElement() const;
    BLXmlElement* NextSiblingElement(const char* name) const;
    BLXmlElement* NextSiblingElement(const char16_t* name) const;
    BLXmlDocument* OwnerDocument() const;

    // The value: the tag name, text, comment text or document file name.
    const char16_t* Value() const { return mValue.GetText(); }
    const BLXmlString& ValueString() const { return mValue; }
    void SetValue(const char16_t* value) { mValue = value; }
    void SetValue(const char* value) { mValue = value; }

    uint32_t GetUserData() const { return mUserData; }
    void SetUserData(uint32_t data) { mUserData = data; }

    // Checked down-casts by type code; null for another kind.
    BLXmlElement* ToElement();
    const BLXmlElement* ToElement() const;
    BLXmlDocument* ToDocument();
    BLXmlText* ToText();
    BLXmlComment* ToComment();
    BLXmlUnknown* ToUnknown();
    BLXmlDeclaration* ToDeclaration();

protected:
    explicit BLXmlNode(int32_t type) : mType(type) {}

    // A copy of this node alone (value, user word and the kind's own data),
    // without children.
    virtual BLXmlNode* CloneSelf() const = 0;
    // A new node of the kind with this node's value and user word; null when
    // memory runs out.
    template <class Kind>
    Kind* NewCopy() const
    {
        auto* copy = new Kind();
        if (copy != nullptr)
        {
            copy->mValue = mValue;
            copy->mUserData = mUserData;
        }
        return copy;
    }
    // Records the code on the owning document, if there is one.
    void RecordParseError(int32_t code) const;
    // Makes the node that the markup at text starts (declaration, element,
    // comment or unknown). Null without error when no '<' comes next; null
    // with error 3 when memory runs out. The node knows its parent but is not
    // linked.
    static BLXmlNode* CreateNodeFor(const char16_t* text, BLXmlNode* parent);

    // In this order the members fill the links' last word and pack in 80
    // bytes with the table pointer.
    int32_t mType;
    BLXmlString mValue;
    uint32_t mUserData = 0;
    bool mComplete = true;

    friend class BLXmlDocument;
    friend class BLXmlElement;
};

// One attribute of an element; Next and Previous walk the element's set
// (null at its end).
class BLXmlAttribute : public BLItemLinks<BLXmlAttribute>
{
public:
    BLXmlAttribute() = default;
    BLXmlAttribute(const char16_t* name, const char16_t* value) : mName(name), mValue(value) {}
    virtual ~BLXmlAttribute() = default;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // name="value" (name='value' when the value holds a double quote),
    // both encoded.
    virtual void Print(BLXmlString& target, int32_t depth) const;
    virtual void WriteToString(BLXmlString& target) const;
    // Reads name = value; the position after the value, or null (error 7 on
    // the owning document; null without error at the end of the text).
    virtual const char16_t* Parse(const char16_t* text) { return Parse(text, nullptr); }
    // The same; the platform flag is set when the name is followed directly
    // by ="WINDOWS (any case).
    virtual const char16_t* Parse(const char16_t* text, bool* platform);

    const char16_t* Name() const { return mName.GetText(); }
    const char16_t* Value() const { return mValue.GetText(); }
    const BLXmlString& NameString() const { return mName; }
    const BLXmlString& ValueString() const { return mValue; }
    void SetName(const char16_t* name) { mName = name; }
    void SetValue(const char16_t* value) { mValue = value; }

    int32_t IntValue() const;
    double DoubleValue() const;
    // "%d" / "%lf".
    void SetIntValue(int32_t value);
    void SetDoubleValue(double value);

    void SetDocument(BLXmlDocument* document) { mDocument = document; }

private:
    friend class BLXmlDocument;
    friend class BLXmlElement;

    BLXmlDocument* mDocument = nullptr;
    BLXmlString mName;
    BLXmlString mValue;
};

class BLXmlElement : public BLXmlNode
{
public:
    explicit BLXmlElement(const char* name);
    explicit BLXmlElement(const char16_t* name);
    ~BLXmlElement() override;

    const char16_t* Parse(const char16_t* text) override;

    // The value text (never null for a present attribute); null when absent.
    const char16_t* Attribute(const char* name) const;
    const char16_t* Attribute(const char16_t* name) const;
    // The same, and the value as an integer (_wtoi) in out; 0 when absent.
    const char16_t* Attribute(const char* name, int32_t* out) const;
    const char16_t* Attribute(const char16_t* name, int32_t* out) const;

    // Replaces the value of the attribute of that name, else appends one. A
    // false result means memory ran out and nothing changed.
    bool SetAttribute(const char* name, const char* value);
    bool SetAttribute(const char* name, const char16_t* value);
    bool SetAttribute(const char16_t* name, const char16_t* value);
    bool SetAttribute(const char* name, int32_t value);
    bool SetAttribute(const BLXmlString& name, const BLXmlString& value);
    void RemoveAttribute(const char* name);
    void RemoveAttribute(const char16_t* name);

    // Null when the set is empty.
    BLXmlAttribute* FirstAttribute() const;
    BLXmlAttribute* LastAttribute() const;
    BLXmlAttribute* FindAttribute(const BLXmlString& name) const;

protected:
    BLXmlNode* CloneSelf() const override;

private:
    const char16_t* ParseContent(const char16_t* text);
    const char16_t* ParseWork(const char16_t* text);
    // The steps of ParseWork. Each answers the position behind what it read,
    // or null with the error recorded.
    //
    // The '<' and the name (into the value); *isIf tells whether the name
    // begins with "if", so that its first attribute may name a platform.
    const char16_t* ParseStartTagName(const char16_t* text, bool* isIf);
    // One attribute of the start tag; a platform attribute lifts or drops
    // its block. checkPlatform says whether this attribute may name a
    // platform and, afterwards, whether the next one may.
    const char16_t* ParseStartTagAttribute(const char16_t* text, bool& checkPlatform);
    // The start tag's end at text: "/>" ends an empty element, '>' starts
    // the content that the end tag ("</" name ">", any case) closes.
    const char16_t* ParseTagEnd(const char16_t* text);

    // The attributes in the order of first setting.
    BLItemList<BLXmlAttribute> mAttributes;

    friend class BLXmlDocument;
};

class BLXmlDocument : public BLXmlNode
{
public:
    // Error codes recorded on a document.
    enum ErrorCode : int32_t
    {
        kNoError = 0,
        kError = 1,
        kErrorOpeningFile = 2,
        kErrorOutOfMemory = 3,
        kErrorParsingElement = 4,
        kErrorFailedToReadElementName = 5,
        kErrorReadingElementValue = 6,
        kErrorReadingAttributes = 7,
        kErrorParsingEmpty = 8,
        kErrorReadingEndTag = 9,
        kErrorParsingUnknown = 10,
        kErrorParsingComment = 11,
        kErrorParsingDeclaration = 12,
        kErrorDocumentEmpty = 13,
    };

    BLXmlDocument();
    explicit BLXmlDocument(const char* fileName);
    explicit BLXmlDocument(const char16_t* fileName);
    // Deletes the tree, then drops the document's block list (which lives on
    // while nodes taken from it live elsewhere).
    ~BLXmlDocument() override;

    // Loads and parses a file; true when the document holds no recorded
    // error afterwards (an empty file gives false without an error).
    bool LoadFile();
    bool LoadFile(const char* fileName);
    bool LoadFile(const char16_t* fileName);
    using BLXmlNode::SaveFile;
    bool SaveFile() const;

    // Parses the text into this document; the last position reached, null
    // when a node failed.
    const char16_t* Parse(const char16_t* text) override;
    // Decodes a file image as LoadFile does (UTF-16 with a byte-order mark,
    // up to its last whole character when cut at an odd byte; else Latin-1
    // up to the first NUL byte) and parses it; true when the document holds
    // no recorded error afterwards.
    bool ParseFileBytes(const uint8_t* bytes, int32_t size);

    // Sets the error flag, the code and its text. Never cleared.
    void RecordError(int32_t code);
    bool Error() const { return mError; }
    int32_t ErrorCode() const { return mErrorCode; }
    const char16_t* ErrorText() const { return mErrorText; }

    // The first child element, whatever its name.
    BLXmlElement* RootElement() const { return FirstChildElement(); }

    // The text of an error code ("No error" for codes out of range).
    static const char16_t* ErrorTextOf(int32_t code);

    // The block list that parses into this document take the tree from;
    // made on first use (null when memory runs out: the heap then serves).
    // A list that no block uses any more is emptied for the next parse.
    BLXmlArena* ParseArena();

protected:
    BLXmlNode* CloneSelf() const override;

private:
    friend class BLXmlNode;

    // Deletes the tree below the document. Nodes, attributes and texts of
    // the document's own block list are not destroyed one by one, nor
    // unlinked: they are counted and given back to the list together.
    // Anything else (nodes added from the heap with what is below them,
    // values that grew, nodes of other documents) is freed as usual.
    void FreeTree();
    // A node of the list in the way above (true; the node itself is marked
    // freed for the sanitizers once the walk has left it), or false for any
    // other node, for the caller to delete.
    bool KeepNode(BLXmlNode* node, int64_t& given);

    // Parses a buffer the document may change (the platform blocks are
    // lifted in it).
    const char16_t* ParseWork(const char16_t* text);
    // Parses a buffer of length units that the caller owns and gives up for
    // the parse: no copy is made.
    const char16_t* ParseOwnText(char16_t* text, size_t length);

    BLXmlArena* mArena = nullptr;
    bool mError = false;
    int32_t mErrorCode = 0;
    // Points into the constant table: recording needs no memory.
    const char16_t* mErrorText = u"";
};

class BLXmlComment : public BLXmlNode
{
public:
    BLXmlComment() : BLXmlNode(kComment) {}
    explicit BLXmlComment(const char16_t* text) : BLXmlNode(kComment) { mValue = text; }
    const char16_t* Parse(const char16_t* text) override;

protected:
    BLXmlNode* CloneSelf() const override;
};

class BLXmlText : public BLXmlNode
{
public:
    BLXmlText() : BLXmlNode(kText) {}
    explicit BLXmlText(const char16_t* text) : BLXmlNode(kText) { mValue = text; }
    explicit BLXmlText(const char* text) : BLXmlNode(kText) { mValue = text; }
    const char16_t* Parse(const char16_t* text) override;

protected:
    BLXmlNode* CloneSelf() const override;
};

class BLXmlUnknown : public BLXmlNode
{
public:
    BLXmlUnknown() : BLXmlNode(kUnknown) {}
    const char16_t* Parse(const char16_t* text) override;

protected:
    BLXmlNode* CloneSelf() const override;
};

class BLXmlDeclaration : public BLXmlNode
{
public:
    BLXmlDeclaration() : BLXmlNode(kDeclaration) {}
    BLXmlDeclaration(const char* version, const char* encoding, const char* standalone);
    BLXmlDeclaration(const char16_t* version, const char16_t* encoding, const char16_t* standalone);
    const char16_t* Parse(const char16_t* text) override;

    const char16_t* Version() const { return mVersion.GetText(); }
    const char16_t* Encoding() const { return mEncoding.GetText(); }
    const char16_t* Standalone() const { return mStandalone.GetText(); }
    const BLXmlString& VersionString() const { return mVersion; }
    const BLXmlString& EncodingString() const { return mEncoding; }
    const BLXmlString& StandaloneString() const { return mStandalone; }

protected:
    BLXmlNode* CloneSelf() const override;

private:
    friend class BLXmlDocument;

    BLXmlString mVersion;
    BLXmlString mEncoding;
    BLXmlString mStandalone;
};

// The parser's helpers. Every text pointer may be null.
namespace BLXml
{

// Elements nested deeper than this fail the parse with error 6.
inline constexpr int32_t kMaxDepth = 1000;

// The named entities: decoded when read (names in any case), and what the
// five characters are encoded as when written.
struct Entity
{
    const char16_t* mText;
    char16_t mChar;
};
inline constexpr Entity kEntities[] = {
    {u"&amp;", u'&'}, {u"&lt;", u'<'}, {u"&gt;", u'>'}, {u"&quot;", u'"'}, {u"&apos;", u'\''},
};

// Null for a null or empty text; else the first character that is not white
// space (possibly the terminator).
const char16_t* SkipWhiteSpace(const char16_t* text);
// The first characters compared ignoring case, the rest of tag exactly or
// ignoring the case of ASCII letters; true when all of tag matched.
bool MatchText(const char16_t* text, const char16_t* tag, bool exact);
// A name: a letter or '_', then letters, digits, '_', '-' and ':'. The
// position after it, or null when no name starts the text.
const char16_t* ReadName(const char16_t* text, BLXmlString& target);
// Text up to the end marker, entities decoded, condensed or taken as it
// stands. The position after the marker, or the terminator; null only when
// memory ran out.
const char16_t* ReadText(const char16_t* text, BLXmlString& target, bool condense, const char16_t* endMarker);
// One character from an entity at text (which starts with '&'); the
// position after the entity. Never moves past the terminator.
const char16_t* DecodeEntity(const char16_t* text, char16_t* out);
// Appends the encoded form of source to target; false when memory ran out.
bool EncodeText(const BLXmlString& source, BLXmlString& target);
// The platform blocks, see BLXmlDocument_Parse.cpp. Lift changes the text
// in place (the parser only gives it its own working copy); false when the
// block has no end.
bool LiftPlatformBlock(char16_t* text);
// The position of the '>' before the block's end tag, or null.
const char16_t* SkipPlatformBlock(const char16_t* text);
// The block's end: the "IF>" of its end tag, or null. Exposed for tests.
const char16_t* FindPlatformBlockEnd(const char16_t* from);
// Test seam: the text units this thread's parses have handled besides the
// one pass over the text (working copies, platform block searches and
// lifts) since the thread started; a test compares two readings.
int64_t SideWorkUnits();

// Narrows wide text (units above 255 become '?') into a buffer of size
// bytes, always terminated when size > 0; the units copied.
size_t WideToNarrowCopy(const char16_t* wide, char* buffer, size_t size);

} // namespace BLXml
