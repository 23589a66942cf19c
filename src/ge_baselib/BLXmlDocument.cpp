#include "ge_baselib/BLXmlDocument.h"

#include "ge_baselib/BLCharCase.h"
#include "ge_baselib/BLFormat.h"

#include <utility>

// ---------------------------------------------------------------------------
// Allocation

void* BLXmlNode::operator new(size_t size) noexcept
{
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

using Step = BLXmlNode* (BLXmlNode::*)() const;

// The first node from `node` on, going by `step`, whose value is the name.
BLXmlNode* FindNamed(BLXmlNode* node, Step step, const BLXmlString& wanted)
{
    for (; node != nullptr; node = (node->*step)())
    {
        if (node->ValueString().Equals(wanted))
            return node;
    }
    return nullptr;
}

// The first element from `node` on along its siblings; of the name when one
// is given.
BLXmlElement* FindElement(BLXmlNode* node, const BLXmlString* wanted)
{
    for (; node != nullptr; node = node->NextSibling())
    {
        if (node->Type() == BLXmlNode::kElement && (wanted == nullptr || node->ValueString().Equals(*wanted)))
            return node->ToElement();
    }
    return nullptr;
}

} // namespace

BLXmlNode::~BLXmlNode()
{
    DeleteChildren();
}

void BLXmlNode::DeleteChildren()
{
    // Leaf first, so that no destructor ever has children left to delete and
    // a deep tree costs no stack. Each step deletes the first child of its
    // parent.
    BLXmlNode* node = mFirstChild;
    while (node != nullptr)
    {
        if (node->mFirstChild != nullptr)
        {
            node = node->mFirstChild;
            continue;
        }
        BLXmlNode* parent = node->mParent;
        BLXmlNode* next = node->mNext;
        parent->mFirstChild = next;
        if (next != nullptr)
            next->mPrev = nullptr;
        else
            parent->mLastChild = nullptr;
        delete node;
        if (next != nullptr)
            node = next;
        else
            node = parent == this ? nullptr : parent;
    }
    mFirstChild = nullptr;
    mLastChild = nullptr;
}

BLXmlNode* BLXmlNode::AppendChild(BLXmlNode* node)
{
    if (node == nullptr)
        return nullptr;
    node->mParent = this;
    node->mPrev = mLastChild;
    node->mNext = nullptr;
    if (mLastChild != nullptr)
        mLastChild->mNext = node;
    else
        mFirstChild = node;
    mLastChild = node;
    return node;
}

BLXmlNode* BLXmlNode::InsertEndChild(const BLXmlNode& node)
{
    return AppendChild(node.Clone());
}

BLXmlNode* BLXmlNode::InsertChildBefore(BLXmlNode* before, const BLXmlNode& node)
{
    if (before == nullptr || before->mParent != this)
        return nullptr;
    BLXmlNode* copy = node.Clone();
    if (copy == nullptr)
        return nullptr;
    copy->mParent = this;
    copy->mNext = before;
    copy->mPrev = before->mPrev;
    if (before->mPrev != nullptr)
        before->mPrev->mNext = copy;
    else
        mFirstChild = copy;
    before->mPrev = copy;
    return copy;
}

BLXmlNode* BLXmlNode::InsertChildAfter(BLXmlNode* after, const BLXmlNode& node)
{
    if (after == nullptr || after->mParent != this)
        return nullptr;
    BLXmlNode* copy = node.Clone();
    if (copy == nullptr)
        return nullptr;
    copy->mParent = this;
    copy->mPrev = after;
    copy->mNext = after->mNext;
    if (after->mNext != nullptr)
        after->mNext->mPrev = copy;
    else
        mLastChild = copy;
    after->mNext = copy;
    return copy;
}

BLXmlNode* BLXmlNode::ReplaceChild(BLXmlNode* old, const BLXmlNode& node)
{
    if (old == nullptr || old->mParent != this)
        return nullptr;
    BLXmlNode* copy = node.Clone();
    if (copy == nullptr)
        return nullptr;
    copy->mParent = this;
    copy->mPrev = old->mPrev;
    copy->mNext = old->mNext;
    if (old->mPrev != nullptr)
        old->mPrev->mNext = copy;
    else
        mFirstChild = copy;
    if (old->mNext != nullptr)
        old->mNext->mPrev = copy;
    else
        mLastChild = copy;
    old->mParent = nullptr;
    delete old;
    return copy;
}

bool BLXmlNode::RemoveChild(BLXmlNode* node)
{
    if (node == nullptr || node->mParent != this)
        return false;
    if (node->mPrev != nullptr)
        node->mPrev->mNext = node->mNext;
    else
        mFirstChild = node->mNext;
    if (node->mNext != nullptr)
        node->mNext->mPrev = node->mPrev;
    else
        mLastChild = node->mPrev;
    node->mParent = nullptr;
    delete node;
    return true;
}

BLXmlNode* BLXmlNode::ChildAfter(const BLXmlNode* previous) const
{
    return previous == nullptr ? mFirstChild : previous->mNext;
}

BLXmlNode* BLXmlNode::ChildAfter(const char16_t* name, const BLXmlNode* previous) const
{
    if (previous == nullptr)
        return FirstChild(name);
    return previous->NextSibling(name);
}

BLXmlNode* BLXmlNode::FirstChild(const char* name) const
{
    return FindNamed(mFirstChild, &BLXmlNode::NextSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::FirstChild(const char16_t* name) const
{
    return FindNamed(mFirstChild, &BLXmlNode::NextSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::LastChild(const char* name) const
{
    return FindNamed(mLastChild, &BLXmlNode::PreviousSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::LastChild(const char16_t* name) const
{
    return FindNamed(mLastChild, &BLXmlNode::PreviousSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::NextSibling(const char* name) const
{
    return FindNamed(mNext, &BLXmlNode::NextSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::NextSibling(const char16_t* name) const
{
    return FindNamed(mNext, &BLXmlNode::NextSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::PreviousSibling(const char* name) const
{
    return FindNamed(mPrev, &BLXmlNode::PreviousSibling, BLXmlString(name));
}

BLXmlNode* BLXmlNode::PreviousSibling(const char16_t* name) const
{
    return FindNamed(mPrev, &BLXmlNode::PreviousSibling, BLXmlString(name));
}

BLXmlElement* BLXmlNode::FirstChildElement() const
{
    return FindElement(mFirstChild, nullptr);
}

BLXmlElement* BLXmlNode::FirstChildElement(const char* name) const
{
    const BLXmlString wanted(name);
    return FindElement(mFirstChild, &wanted);
}

BLXmlElement* BLXmlNode::FirstChildElement(const char16_t* name) const
{
    const BLXmlString wanted(name);
    return FindElement(mFirstChild, &wanted);
}

BLXmlElement* BLXmlNode::NextSiblingElement() const
{
    return FindElement(mNext, nullptr);
}

BLXmlElement* BLXmlNode::NextSiblingElement(const char* name) const
{
    const BLXmlString wanted(name);
    return FindElement(mNext, &wanted);
}

BLXmlElement* BLXmlNode::NextSiblingElement(const char16_t* name) const
{
    const BLXmlString wanted(name);
    return FindElement(mNext, &wanted);
}

BLXmlDocument* BLXmlNode::OwnerDocument() const
{
    for (const BLXmlNode* node = this; node != nullptr; node = node->mParent)
    {
        if (node->mType == kDocument)
            return const_cast<BLXmlDocument*>(static_cast<const BLXmlDocument*>(node));
    }
    return nullptr;
}

void BLXmlNode::RecordParseError(int32_t code) const
{
    if (BLXmlDocument* document = OwnerDocument())
        document->RecordError(code);
}

BLXmlElement* BLXmlNode::ToElement()
{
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
    BLXmlNode* root = CloneSelf();
    if (root == nullptr)
        return nullptr;
    // Pre-order walk over the source through the parent pointers; `target`
    // is the copy of the source node's parent. A child that cannot be copied
    // is left out with its subtree.
    const BLXmlNode* source = mFirstChild;
    BLXmlNode* target = root;
    while (source != nullptr)
    {
        BLXmlNode* copy = source->CloneSelf();
        if (copy != nullptr)
        {
            target->AppendChild(copy);
            if (source->mFirstChild != nullptr)
            {
                source = source->mFirstChild;
                target = copy;
                continue;
            }
        }
        while (source != this && source->mNext == nullptr)
        {
            source = source->mParent;
            target = target->mParent;
        }
        source = source == this ? nullptr : source->mNext;
    }
    return root;
}

// ---------------------------------------------------------------------------
// Attributes

BLXmlAttribute* BLXmlAttribute::Next() const
{
    return mNext == nullptr || mNext->mSentinel ? nullptr : mNext;
}

BLXmlAttribute* BLXmlAttribute::Previous() const
{
    return mPrev == nullptr || mPrev->mSentinel ? nullptr : mPrev;
}

int32_t BLXmlAttribute::IntValue() const
{
    return BLWtoi(mValue.GetText());
}

double BLXmlAttribute::DoubleValue() const
{
    return BLWtof(mValue.GetText());
}

void BLXmlAttribute::SetIntValue(int32_t value)
{
    char16_t buffer[32];
    BLSnwprintf(buffer, 31, u"%d", value);
    buffer[31] = 0;
    mValue = buffer;
}

void BLXmlAttribute::SetDoubleValue(double value)
{
    // %lf of a double may need 309 digits before the point.
    char16_t buffer[400];
    BLSnwprintf(buffer, 399, u"%lf", value);
    buffer[399] = 0;
    mValue = buffer;
}

// ---------------------------------------------------------------------------
// Elements

BLXmlElement::BLXmlElement(const char* name) : BLXmlNode(kElement)
{
    mValue = name;
    mAttributes.mPrev = &mAttributes;
    mAttributes.mNext = &mAttributes;
    mAttributes.mSentinel = true;
}

BLXmlElement::BLXmlElement(const char16_t* name) : BLXmlNode(kElement)
{
    mValue = name;
    mAttributes.mPrev = &mAttributes;
    mAttributes.mNext = &mAttributes;
    mAttributes.mSentinel = true;
}

BLXmlElement::~BLXmlElement()
{
    while (mAttributes.mNext != &mAttributes)
    {
        BLXmlAttribute* attribute = mAttributes.mNext;
        mAttributes.mNext = attribute->mNext;
        delete attribute;
    }
    mAttributes.mPrev = &mAttributes;
}

BLXmlAttribute* BLXmlElement::FirstAttribute() const
{
    return mAttributes.mNext == &mAttributes ? nullptr : mAttributes.mNext;
}

BLXmlAttribute* BLXmlElement::LastAttribute() const
{
    return mAttributes.mPrev == &mAttributes ? nullptr : mAttributes.mPrev;
}

BLXmlAttribute* BLXmlElement::FindAttribute(const BLXmlString& name) const
{
    for (BLXmlAttribute* attribute = mAttributes.mNext; attribute != &mAttributes;
         attribute = attribute->mNext)
    {
        if (attribute->mName.Equals(name))
            return attribute;
    }
    return nullptr;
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

bool BLXmlElement::SetAttribute(const BLXmlString& name, const BLXmlString& value)
{
    if (BLXmlAttribute* existing = FindAttribute(name))
    {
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
    if ((name.HasBuffer() && !attribute->mName.HasBuffer()) ||
        (value.HasBuffer() && !attribute->mValue.HasBuffer()))
    {
        delete attribute;
        return false;
    }
    attribute->mPrev = mAttributes.mPrev;
    attribute->mNext = &mAttributes;
    mAttributes.mPrev->mNext = attribute;
    mAttributes.mPrev = attribute;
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
    RemoveAttribute(BLXmlString(name).GetText());
}

void BLXmlElement::RemoveAttribute(const char16_t* name)
{
    BLXmlAttribute* attribute = FindAttribute(BLXmlString(name));
    if (attribute == nullptr)
        return;
    attribute->mPrev->mNext = attribute->mNext;
    attribute->mNext->mPrev = attribute->mPrev;
    delete attribute;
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
    mValue = fileName;
}

BLXmlDocument::BLXmlDocument(const char16_t* fileName) : BLXmlNode(kDocument)
{
    mValue = fileName;
}

const char16_t* BLXmlDocument::ErrorTextOf(int32_t code)
{
    if (code < 0 || code >= static_cast<int32_t>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0])))
        return kErrorTexts[0];
    return kErrorTexts[code];
}

void BLXmlDocument::RecordError(int32_t code)
{
    mError = true;
    mErrorCode = code;
    mErrorText = ErrorTextOf(code);
}

BLXmlNode* BLXmlDocument::CloneSelf() const
{
    auto* copy = new BLXmlDocument();
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    copy->mError = mError;
    copy->mErrorText = mErrorText;
    return copy;
}

// ---------------------------------------------------------------------------
// The small node kinds

BLXmlNode* BLXmlComment::CloneSelf() const
{
    auto* copy = new BLXmlComment();
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    return copy;
}

BLXmlNode* BLXmlText::CloneSelf() const
{
    auto* copy = new BLXmlText();
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    return copy;
}

BLXmlNode* BLXmlUnknown::CloneSelf() const
{
    auto* copy = new BLXmlUnknown();
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    return copy;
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
    auto* copy = new BLXmlDeclaration();
    if (copy == nullptr)
        return nullptr;
    copy->mValue = mValue;
    copy->mUserData = mUserData;
    copy->mVersion = mVersion;
    copy->mEncoding = mEncoding;
    copy->mStandalone = mStandalone;
    return copy;
}

size_t BLXml::WideToNarrowCopy(const char16_t* wide, char* buffer, size_t size)
{
    return BLNarrowCopy(buffer, size, wide);
}
