// The XML parser: one pass over the wide text, each node parsing itself and
// its children.
//
// Lifting a platform block rewrites the text (the block's end tag moves to
// the front of the block), so every parse works on a copy that the parse
// owns: a top-level Parse call copies the caller's text once and the nested
// calls run on that copy. Positions returned to the caller are mapped back
// into the caller's text; lifting keeps the text's length, so every offset
// stays valid.

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLXmlDocument.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace
{

// The working copy of one top-level parse.
struct ParseSession
{
    char16_t* mWork = nullptr;
    size_t mLength = 0;
    // Where errors of this parse are recorded (may be null).
    BLXmlDocument* mDocument = nullptr;
};

thread_local ParseSession* t_session = nullptr;
// Elements being parsed, outermost first.
thread_local int32_t t_depth = 0;
// Units copied, searched or moved besides the one pass; see
// BLXml::SideWorkUnits.
thread_local int64_t t_sideWorkUnits = 0;

bool InSession(const char16_t* text)
{
    if (t_session == nullptr || text == nullptr)
        return false;
    const auto p = reinterpret_cast<uintptr_t>(text);
    const auto begin = reinterpret_cast<uintptr_t>(t_session->mWork);
    return p >= begin && p <= begin + t_session->mLength * sizeof(char16_t);
}

// The session's own (writable) pointer for a position inside it.
char16_t* Writable(const char16_t* text)
{
    return t_session->mWork + (text - t_session->mWork);
}

class SessionScope
{
public:
    SessionScope(char16_t* work, size_t length, BLXmlDocument* document)
        : mArena(document != nullptr ? document->ParseArena() : nullptr), mPrevious(t_session),
          mPreviousDepth(t_depth)
    {
        mSession.mWork = work;
        mSession.mLength = length;
        mSession.mDocument = document;
        t_session = &mSession;
        t_depth = 0;
    }
    ~SessionScope()
    {
        t_session = mPrevious;
        t_depth = mPreviousDepth;
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

private:
    // The nodes of the parse come from the document's block list.
    BLXmlArenaScope mArena;
    ParseSession mSession;
    ParseSession* mPrevious;
    int32_t mPreviousDepth;
};

class DepthScope
{
public:
    DepthScope() { ++t_depth; }
    ~DepthScope() { --t_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;
};

// The document a failing step records its error on.
BLXmlDocument* ErrorDocument(const BLXmlNode* node)
{
    if (t_session != nullptr)
        return t_session->mDocument;
    return node->OwnerDocument();
}

void Record(const BLXmlNode* node, int32_t code)
{
    if (BLXmlDocument* document = ErrorDocument(node))
        document->RecordError(code);
}

// Runs parse on a private copy of text unless text already lies in the
// current parse's copy. Null and empty texts go to parse as they are.
template <class F>
const char16_t* WithWorkingCopy(const char16_t* text, const BLXmlNode* node, F parse)
{
    if (text == nullptr || *text == 0 || InSession(text))
        return parse(text);
    const size_t length = BLWcslen(text);
    auto* work = static_cast<char16_t*>(BLXmlAlloc((length + 1) * sizeof(char16_t)));
    if (work == nullptr)
    {
        if (BLXmlDocument* document = node->OwnerDocument())
            document->RecordError(BLXmlDocument::kErrorOutOfMemory);
        return nullptr;
    }
    std::memcpy(work, text, (length + 1) * sizeof(char16_t));
    t_sideWorkUnits += static_cast<int64_t>(length + 1);
    const char16_t* end;
    {
        SessionScope scope(work, length, node->OwnerDocument());
        end = parse(work);
    }
    BLXmlFree(work);
    return end != nullptr ? text + (end - work) : nullptr;
}

bool IsIfName(const char16_t* p)
{
    return (p[0] == u'i' || p[0] == u'I') && (p[1] == u'f' || p[1] == u'F');
}

bool IsBlank(const BLXmlString& text)
{
    for (int32_t i = 0; i < text.Length(); ++i)
    {
        if (!BLIsSpace(text.GetAt(i)))
            return false;
    }
    return true;
}

// The character classes of the first 256 units, read once from BLCharCase
// so that the scanning loops ask a table instead of calling for each unit.
struct UnitClasses
{
    bool mSpace[256];
    bool mNameChar[256];
    UnitClasses()
    {
        for (int c = 0; c < 256; ++c)
        {
            const auto u = static_cast<char16_t>(c);
            mSpace[c] = BLIsSpace(u);
            mNameChar[c] = BLIsAlnum(u) || u == u'_' || u == u'-' || u == u':';
        }
    }
};

const UnitClasses g_classes;

inline bool IsSpaceUnit(char16_t c)
{
    return c < 256 ? g_classes.mSpace[c] : BLIsSpace(c);
}

inline bool IsNameUnit(char16_t c)
{
    return c < 256 ? g_classes.mNameChar[c] : BLIsAlnum(c);
}

// Whether the end marker starts at p (p not at the terminator). A marker of
// one character other than a letter matches only itself.
bool AtMarker(const char16_t* p, const char16_t* endMarker, bool single)
{
    return single ? *p == endMarker[0] : BLXml::MatchText(p, endMarker, false);
}

// Reads text up to the end marker into target; the position of the marker
// (or of the terminator) in *marker. Null when memory ran out.
//
// A first pass finds the end (visiting the positions the reading visits,
// entities skipped as they are decoded), so that the target is sized once;
// the second copies runs of plain characters at a time.
const char16_t* ReadTextTo(const char16_t* text, BLXmlString& target, bool condense,
                           const char16_t* endMarker, const char16_t** marker)
{
    target.Clear();
    if (text == nullptr)
        return nullptr;
    const bool single =
        endMarker != nullptr && endMarker[0] != 0 && endMarker[1] == 0 && !BLIsAlpha(endMarker[0]);
    const char16_t* p = text;
    if (condense)
    {
        while (IsSpaceUnit(*p))
            ++p;
    }
    const char16_t* start = p;
    while (*p != 0 && !AtMarker(p, endMarker, single))
    {
        if (*p == u'&')
        {
            char16_t ignored;
            p = BLXml::DecodeEntity(p, &ignored);
        }
        else
        {
            ++p;
        }
    }
    const char16_t* end = p;
    // The text never grows while read: its length bounds the result. An
    // empty result takes no buffer.
    const int64_t bound = static_cast<int64_t>(end - start) + 2;
    if (end > start && target.GetCapacity() < bound &&
        (bound > INT32_MAX / 2 || !target.Reserve(static_cast<int32_t>(bound))))
        return nullptr;

    bool pendingSpace = false;
    p = start;
    while (p < end)
    {
        if (condense && IsSpaceUnit(*p))
        {
            pendingSpace = true;
            ++p;
            continue;
        }
        if (pendingSpace)
        {
            pendingSpace = false;
            if (!target.Append(u' '))
                return nullptr;
        }
        if (*p == u'&')
        {
            char16_t c = 0;
            p = BLXml::DecodeEntity(p, &c);
            if (!target.Append(c))
                return nullptr;
            continue;
        }
        const char16_t* run = p;
        while (p < end && *p != u'&' && !(condense && IsSpaceUnit(*p)))
            ++p;
        if (!target.Append(run, static_cast<int32_t>(p - run)))
            return nullptr;
    }
    *marker = end;
    return end;
}

// "</", the name (ASCII letters in any case) and '>' at text, as
// BLXml::MatchText compares an end tag; the position behind it, or null.
const char16_t* MatchEndTag(const char16_t* text, const BLXmlString& name)
{
    if (text[0] != u'<' || text[1] != u'/')
        return nullptr;
    const char16_t* p = text + 2;
    const char16_t* n = name.GetText();
    for (int32_t i = 0; i < name.Length(); ++i, ++p)
    {
        char16_t a = *p;
        char16_t b = n[i];
        if (a == 0)
            return nullptr;
        if (a >= u'A' && a <= u'Z')
            a = static_cast<char16_t>(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = static_cast<char16_t>(b + 32);
        if (a != b)
            return nullptr;
    }
    return *p == u'>' ? p + 1 : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

const char16_t* BLXml::SkipWhiteSpace(const char16_t* text)
{
    if (text == nullptr || *text == 0)
        return nullptr;
    while (IsSpaceUnit(*text))
        ++text;
    return text;
}

bool BLXml::MatchText(const char16_t* text, const char16_t* tag, bool exact)
{
    if (text == nullptr || *text == 0 || tag == nullptr)
        return false;
    if (*tag == 0)
        return true;
    if (BLToLower(*text) != BLToLower(*tag))
        return false;
    ++text;
    ++tag;
    for (; *tag != 0; ++text, ++tag)
    {
        if (*text == 0)
            return false;
        char16_t a = *text;
        char16_t b = *tag;
        if (!exact)
        {
            if (a >= u'A' && a <= u'Z')
                a = static_cast<char16_t>(a + 32);
            if (b >= u'A' && b <= u'Z')
                b = static_cast<char16_t>(b + 32);
        }
        if (a != b)
            return false;
    }
    return true;
}

const char16_t* BLXml::ReadName(const char16_t* text, BLXmlString& target)
{
    target.Clear();
    if (text == nullptr || *text == 0 || !(BLIsAlpha(*text) || *text == u'_'))
        return nullptr;
    const char16_t* p = text;
    while (IsNameUnit(*p))
        ++p;
    // the buffer sized to the name, not grown for further appends
    const auto length = static_cast<int32_t>(p - text);
    if (!target.MakeRoom(length) || !target.Append(text, length))
        return nullptr;
    return p;
}

const char16_t* BLXml::ReadText(const char16_t* text, BLXmlString& target, bool condense,
                                const char16_t* endMarker)
{
    const char16_t* marker = nullptr;
    if (ReadTextTo(text, target, condense, endMarker, &marker) == nullptr)
        return nullptr;
    if (*marker != 0)
        marker += BLWcslen(endMarker);
    return marker;
}

const char16_t* BLXml::DecodeEntity(const char16_t* text, char16_t* out)
{
    if (MatchText(text, u"&#x", false) && text[3] != 0 && text[4] != 0)
    {
        auto digit = [](char16_t c) -> int32_t
        {
            if (BLIsAlpha(c))
                return static_cast<int32_t>(BLToLower(c)) - u'a' + 10;
            return static_cast<int32_t>(c) - u'0';
        };
        *out = static_cast<char16_t>(16 * digit(text[3]) + digit(text[4]));
        // The reference is taken to be six characters long, whatever its
        // sixth one is; only the terminator is never passed.
        return text[5] != 0 ? text + 6 : text + 5;
    }
    for (const Entity& entity : kEntities)
    {
        if (MatchText(text, entity.mText, false))
        {
            *out = entity.mChar;
            return text + BLWcslen(entity.mText);
        }
    }
    *out = text != nullptr ? *text : u'&';
    return text != nullptr && *text != 0 ? text + 1 : text;
}

const char16_t* BLXml::FindPlatformBlockEnd(const char16_t* from)
{
    // A hit preceded by '<' is a nested `if` start tag without attributes;
    // any other hit is an end tag. The caller guarantees that from[-1] is
    // readable.
    int32_t level = 1;
    for (const char16_t* p = from; *p != 0; ++p)
    {
        if ((p[0] == u'i' || p[0] == u'I') && (p[1] == u'f' || p[1] == u'F') && p[2] == u'>')
        {
            if (p[-1] == u'<')
                ++level;
            else if (--level == 0)
            {
                t_sideWorkUnits += p - from;
                return p;
            }
            p += 2;
        }
    }
    return nullptr;
}

bool BLXml::LiftPlatformBlock(char16_t* text)
{
    if (text == nullptr)
        return false;
    char16_t* first = text;
    while (*first != 0 && *first != u'<')
        ++first;
    if (*first == 0)
        return false;
    const char16_t* hit = FindPlatformBlockEnd(first + 1);
    if (hit == nullptr)
        return false;
    // The end tag's '<' lies two before the hit; an end hit is never right
    // behind the first '<', so it is at or after `first`.
    const size_t moved = static_cast<size_t>(hit - 2 - text);
    std::memmove(text + 5, text, moved * sizeof(char16_t));
    t_sideWorkUnits += static_cast<int64_t>(moved + 5);
    std::memcpy(text, u"</if>", 5 * sizeof(char16_t));
    return true;
}

const char16_t* BLXml::SkipPlatformBlock(const char16_t* text)
{
    if (text == nullptr || *text == 0)
        return nullptr;
    const char16_t* hit = FindPlatformBlockEnd(text + 1);
    if (hit == nullptr)
        return nullptr;
    for (ptrdiff_t i = (hit - text) - 3; i >= 0; --i)
    {
        if (text[i] == u'>')
            return text + i;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Nodes

// Makes the node that the markup at text starts: declaration, element,
// comment or unknown. Null without error when no '<' comes next; null with
// error 3 when memory runs out. The node knows its parent but is not linked.
int64_t BLXml::SideWorkUnits()
{
    return t_sideWorkUnits;
}

BLXmlNode* BLXmlNode::CreateNodeFor(const char16_t* text, BLXmlNode* parent)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || *p != u'<')
        return nullptr;
    BLXmlNode* node;
    if (BLXml::MatchText(p, u"<?xml", true))
        node = new BLXmlDeclaration();
    else if (BLIsAlpha(p[1]) || p[1] == u'_')
        node = new BLXmlElement(static_cast<const char16_t*>(nullptr));
    else if (BLXml::MatchText(p, u"<!--", false))
        node = new BLXmlComment();
    else
        node = new BLXmlUnknown();
    if (node == nullptr)
    {
        Record(parent, BLXmlDocument::kErrorOutOfMemory);
        return nullptr;
    }
    // Only the parent pointer: the caller links the node after its parse.
    node->mParent = parent;
    return node;
}

// ---------------------------------------------------------------------------
// Documents

const char16_t* BLXmlDocument::Parse(const char16_t* text)
{
    if (text == nullptr || *text == 0)
    {
        RecordError(kErrorDocumentEmpty);
        return nullptr;
    }
    return WithWorkingCopy(text, this, [this](const char16_t* work) { return ParseWork(work); });
}

const char16_t* BLXmlDocument::ParseOwnText(char16_t* text, size_t length)
{
    if (text == nullptr || *text == 0)
    {
        RecordError(kErrorDocumentEmpty);
        return nullptr;
    }
    SessionScope scope(text, length, this);
    return ParseWork(text);
}

const char16_t* BLXmlDocument::ParseWork(const char16_t* text)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    const char16_t* last = p;
    while (p != nullptr && *p != 0)
    {
        BLXmlNode* node = CreateNodeFor(p, this);
        if (node == nullptr)
            break;
        last = node->Parse(p);
        node->mComplete = last != nullptr;
        LinkLast(node);
        p = BLXml::SkipWhiteSpace(last);
    }
    return last;
}

// ---------------------------------------------------------------------------
// Elements

const char16_t* BLXmlElement::Parse(const char16_t* text)
{
    return WithWorkingCopy(text, this, [this](const char16_t* work) { return ParseWork(work); });
}

const char16_t* BLXmlElement::ParseWork(const char16_t* text)
{
    DepthScope depth;
    if (t_depth > BLXml::kMaxDepth)
    {
        Record(this, BLXmlDocument::kErrorReadingElementValue);
        return nullptr;
    }

    bool checkPlatform = false;
    const char16_t* p = ParseStartTagName(text, &checkPlatform);
    if (p == nullptr)
        return nullptr;

    for (;;)
    {
        p = BLXml::SkipWhiteSpace(p);
        if (p == nullptr || *p == 0)
        {
            Record(this, BLXmlDocument::kErrorReadingAttributes);
            return nullptr;
        }
        if (*p == u'/' || *p == u'>')
            return ParseTagEnd(p);
        p = ParseStartTagAttribute(p, checkPlatform);
        if (p == nullptr)
            return nullptr;
    }
}

const char16_t* BLXmlElement::ParseStartTagName(const char16_t* text, bool* isIf)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || *p != u'<')
    {
        Record(this, BLXmlDocument::kErrorParsingElement);
        return nullptr;
    }
    p = BLXml::SkipWhiteSpace(p + 1);
    *isIf = p != nullptr && IsIfName(p);

    p = BLXml::ReadName(p, mValue);
    if (p == nullptr || *p == 0)
    {
        Record(this, BLXmlDocument::kErrorFailedToReadElementName);
        return nullptr;
    }
    return p;
}

const char16_t* BLXmlElement::ParseStartTagAttribute(const char16_t* text, bool& checkPlatform)
{
    // Read straight into the attribute that joins the set: no copy.
    auto* attribute = new BLXmlAttribute();
    if (attribute == nullptr)
    {
        Record(this, BLXmlDocument::kErrorOutOfMemory);
        return nullptr;
    }
    attribute->SetDocument(ErrorDocument(this));
    const bool platformAttribute = checkPlatform && BLXml::MatchText(text, u"platform", false);
    bool platform = false;
    const char16_t* after = attribute->Parse(text, platformAttribute ? &platform : nullptr);
    attribute->SetDocument(nullptr);
    if (after == nullptr || *after == 0)
    {
        delete attribute;
        Record(this, BLXmlDocument::kErrorParsingElement);
        return nullptr;
    }
    if (BLXmlAttribute* existing = FindAttribute(attribute->NameString()))
    {
        // A repeated name keeps its place and takes the later value.
        existing->mValue = std::move(attribute->mValue);
        delete attribute;
    }
    else
    {
        mAttributes.LinkLast(attribute);
    }
    // Behind a platform="WINDOWS" the next attribute may name a platform
    // again; behind any other attribute none may.
    checkPlatform = platformAttribute && platform;
    if (!platformAttribute)
        return after;

    if (platform)
    {
        // The character after the attribute is taken to be the start tag's
        // '>': the block begins behind it.
        if (!InSession(after) || !BLXml::LiftPlatformBlock(Writable(after + 1)))
        {
            Record(this, BLXmlDocument::kErrorParsingElement);
            return nullptr;
        }
        return after;
    }
    // Another platform's block is dropped: parsing goes on at the last '>'
    // before the block's end tag, as if this start tag ended there.
    const char16_t* end = BLXml::SkipPlatformBlock(after);
    if (end == nullptr)
        Record(this, BLXmlDocument::kErrorParsingElement);
    return end;
}

const char16_t* BLXmlElement::ParseTagEnd(const char16_t* text)
{
    if (*text == u'/')
    {
        if (text[1] != u'>')
        {
            Record(this, BLXmlDocument::kErrorParsingEmpty);
            return nullptr;
        }
        return text + 2;
    }
    const char16_t* p = ParseContent(text + 1);
    if (p == nullptr || *p == 0)
        return nullptr;
    const char16_t* after = MatchEndTag(p, mValue);
    if (after == nullptr)
        Record(this, BLXmlDocument::kErrorReadingEndTag);
    return after;
}

const char16_t* BLXmlElement::ParseContent(const char16_t* text)
{
    const char16_t* p = text;
    for (;;)
    {
        p = BLXml::SkipWhiteSpace(p);
        if (p == nullptr || *p == 0)
        {
            Record(this, BLXmlDocument::kErrorReadingElementValue);
            return nullptr;
        }
        if (*p != u'<')
        {
            auto* node = new BLXmlText();
            if (node == nullptr)
            {
                Record(this, BLXmlDocument::kErrorOutOfMemory);
                return nullptr;
            }
            node->mParent = this;
            const char16_t* after = node->Parse(p);
            if (after == nullptr)
            {
                delete node;
                Record(this, BLXmlDocument::kErrorReadingElementValue);
                return nullptr;
            }
            if (IsBlank(node->ValueString()))
                delete node;
            else
                LinkLast(node);
            p = after;
            continue;
        }
        if (BLXml::MatchText(p, u"</", false))
            return p;
        BLXmlNode* node = CreateNodeFor(p, this);
        if (node == nullptr)
            return nullptr;
        // Elements go straight to the working parse: one frame less per
        // level of nesting.
        const char16_t* after =
            node->Type() == kElement ? static_cast<BLXmlElement*>(node)->ParseWork(p) : node->Parse(p);
        node->mComplete = after != nullptr;
        LinkLast(node);
        if (after == nullptr)
        {
            Record(this, BLXmlDocument::kErrorReadingElementValue);
            return nullptr;
        }
        p = after;
    }
}

// ---------------------------------------------------------------------------
// Attributes

const char16_t* BLXmlAttribute::Parse(const char16_t* text, bool* platform)
{
    auto fail = [this]() -> const char16_t*
    {
        if (mDocument != nullptr)
            mDocument->RecordError(BLXmlDocument::kErrorReadingAttributes);
        return nullptr;
    };
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || *p == 0)
        return nullptr;
    p = BLXml::ReadName(p, mName);
    if (platform != nullptr)
        *platform = p != nullptr && BLXml::MatchText(p, u"=\"WINDOWS", false);
    if (p == nullptr || *p == 0)
        return fail();
    p = BLXml::SkipWhiteSpace(p);
    if (p == nullptr || *p != u'=')
        return fail();
    p = BLXml::SkipWhiteSpace(p + 1);
    if (p == nullptr || *p == 0)
        return fail();
    if (*p == u'\'' || *p == u'"')
    {
        const char16_t quote[2] = {*p, 0};
        p = BLXml::ReadText(p + 1, mValue, false, quote);
        if (p == nullptr)
            return fail();
        return p;
    }
    // Unquoted: taken literally up to white space, '/' or '>'.
    mValue.Clear();
    const char16_t* start = p;
    while (*p != 0 && !BLIsSpace(*p) && *p != u'/' && *p != u'>')
        ++p;
    if (!mValue.Append(start, static_cast<int32_t>(p - start)))
        return fail();
    return p;
}

// ---------------------------------------------------------------------------
// The small node kinds

const char16_t* BLXmlComment::Parse(const char16_t* text)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || !BLXml::MatchText(p, u"<!--", false))
    {
        Record(this, BLXmlDocument::kErrorParsingComment);
        return nullptr;
    }
    p = BLXml::ReadText(p + 4, mValue, false, u"-->");
    if (p == nullptr)
        Record(this, BLXmlDocument::kErrorOutOfMemory);
    return p;
}

const char16_t* BLXmlText::Parse(const char16_t* text)
{
    const char16_t* marker = nullptr;
    if (ReadTextTo(text, mValue, true, u"<", &marker) == nullptr)
        return nullptr;
    return marker;
}

const char16_t* BLXmlUnknown::Parse(const char16_t* text)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || *p != u'<')
    {
        Record(this, BLXmlDocument::kErrorParsingUnknown);
        return nullptr;
    }
    ++p;
    const char16_t* start = p;
    while (*p != 0 && *p != u'>')
        ++p;
    mValue.Clear();
    if (!mValue.Append(start, static_cast<int32_t>(p - start)))
    {
        Record(this, BLXmlDocument::kErrorOutOfMemory);
        return nullptr;
    }
    return *p != 0 ? p + 1 : p;
}

const char16_t* BLXmlDeclaration::Parse(const char16_t* text)
{
    const char16_t* p = BLXml::SkipWhiteSpace(text);
    if (p == nullptr || !BLXml::MatchText(p, u"<?xml", true))
    {
        Record(this, BLXmlDocument::kErrorParsingDeclaration);
        return nullptr;
    }
    mVersion.Clear();
    mEncoding.Clear();
    mStandalone.Clear();
    p += 5;
    while (p != nullptr && *p != 0)
    {
        if (*p == u'>')
            return p + 1;
        p = BLXml::SkipWhiteSpace(p);
        if (p == nullptr || *p == 0)
            break;
        BLXmlString* target = nullptr;
        if (BLXml::MatchText(p, u"version", true))
            target = &mVersion;
        else if (BLXml::MatchText(p, u"encoding", true))
            target = &mEncoding;
        else if (BLXml::MatchText(p, u"standalone", true))
            target = &mStandalone;
        if (target != nullptr)
        {
            BLXmlAttribute attribute;
            attribute.SetDocument(ErrorDocument(this));
            p = attribute.Parse(p);
            if (p != nullptr)
                *target = attribute.ValueString();
            continue;
        }
        while (*p != 0 && !BLIsSpace(*p) && *p != u'>')
            ++p;
    }
    return nullptr;
}
