// BinaryXML elements with their typed attributes, and documents with their
// files.

#include "ge_baselib/BinaryXMLDocument.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlString.h"

#include <memory>
#include <new>

// ---------------------------------------------------------------------------
// Elements

BinaryXMLElement::BinaryXMLElement(const char* name) : BinaryXMLNode(kElement)
{
    SetName(BLWString(name));
}

BinaryXMLElement::BinaryXMLElement(const char16_t* name) : BinaryXMLNode(kElement)
{
    SetName(BLWString(name));
}

BinaryXMLElement::BinaryXMLElement(const BLWString& name) : BinaryXMLNode(kElement)
{
    SetName(name);
}

BinaryXMLNode* BinaryXMLElement::Clone() const
{
    return CloneTree();
}

// Copies this one element: its name and attributes, not its children. The result is a fresh heap
// object that shares no attribute with the source, since each one is created anew through
// Attribute() on the copy.
BinaryXMLNode* BinaryXMLElement::CloneSelf() const
{
    auto* copy = new BinaryXMLElement(GetName());
    for (const BinaryXMLAttribute* a = FirstAttribute(); a != nullptr; a = a->Next())
    {
        BinaryXMLAttribute* attribute = copy->Attribute(a->GetName());
        // The value is carried over in its stored type, not through text, because the typed
        // getters match on type: an int copied as text would no longer be found by the int32_t
        // getter.
        switch (a->GetType())
        {
        case BinaryXMLAttribute::kInt:
            attribute->SetInt(a->GetInt());
            break;
        case BinaryXMLAttribute::kFloat:
            attribute->SetFloat(a->GetFloat());
            break;
        case BinaryXMLAttribute::kDouble:
            attribute->SetDouble(a->GetDouble());
            break;
        case BinaryXMLAttribute::kText:
            attribute->SetText(a->GetText());
            break;
        default:
            // An unknown type keeps its type word (it carries no value).
            attribute->mType = a->GetType();
            break;
        }
    }
    return copy;
}

// Finds the attribute or creates it, so the result is not null and setting the same name twice
// changes one entry instead of adding a second. A new attribute goes into mAttributes at once; the
// setters below then fill in its value.
BinaryXMLAttribute* BinaryXMLElement::Attribute(const BLWString& name)
{
    BinaryXMLAttribute* attribute = mAttributes.Find(name);
    if (attribute == nullptr)
    {
        attribute = new BinaryXMLAttribute(name);
        mAttributes.Add(attribute);
    }
    return attribute;
}

// The type must match exactly and nothing is converted. An attribute stored by SetInt(5) is absent
// for the float and double getters, just like a name that does not exist.
const BinaryXMLAttribute* BinaryXMLElement::FindTyped(const BLWString& name, int32_t type) const
{
    const BinaryXMLAttribute* attribute = mAttributes.Find(name);
    return attribute != nullptr && attribute->GetType() == type ? attribute : nullptr;
}

// This overload has to exist beside the BLString one: without it a string literal would choose the
// bool overload, because pointer to bool is a standard conversion and ranks above a user-defined
// one. The attribute would then hold the int 1 instead of the text.
void BinaryXMLElement::SetAttribute(const char* name, const char* value)
{
    Attribute(BLWString(name))->SetText(BLWString(value));
}

void BinaryXMLElement::SetAttribute(const char* name, const char16_t* value)
{
    Attribute(BLWString(name))->SetText(BLWString(value));
}

void BinaryXMLElement::SetAttribute(const char* name, const BLWString& value)
{
    Attribute(BLWString(name))->SetText(value);
}

// Text is held in wide form, so narrow strings are widened here and narrowed again by the BLString
// getter.
void BinaryXMLElement::SetAttribute(const char* name, const BLString& value)
{
    Attribute(BLWString(name))->SetText(value.ToWide());
}

void BinaryXMLElement::SetAttribute(const char* name, int32_t value)
{
    Attribute(BLWString(name))->SetInt(value);
}

void BinaryXMLElement::SetAttribute(const char* name, float value)
{
    Attribute(BLWString(name))->SetFloat(value);
}

void BinaryXMLElement::SetAttribute(const char* name, double value)
{
    Attribute(BLWString(name))->SetDouble(value);
}

// There is no separate bool type. True is stored as the int 1 and false as 0, so the value can be
// read back through the bool getter and the int32_t getter alike.
void BinaryXMLElement::SetAttribute(const char* name, bool value)
{
    Attribute(BLWString(name))->SetInt(value ? 1 : 0);
}

void BinaryXMLElement::SetAttribute(const char16_t* name, const char16_t* value)
{
    Attribute(BLWString(name))->SetText(BLWString(value));
}

void BinaryXMLElement::SetAttribute(const char16_t* name, const BLWString& value)
{
    Attribute(BLWString(name))->SetText(value);
}

void BinaryXMLElement::SetAttribute(const char16_t* name, const BLString& value)
{
    Attribute(BLWString(name))->SetText(value.ToWide());
}

void BinaryXMLElement::SetAttribute(const char16_t* name, int32_t value)
{
    Attribute(BLWString(name))->SetInt(value);
}

void BinaryXMLElement::SetAttribute(const char16_t* name, float value)
{
    Attribute(BLWString(name))->SetFloat(value);
}

void BinaryXMLElement::SetAttribute(const char16_t* name, double value)
{
    Attribute(BLWString(name))->SetDouble(value);
}

void BinaryXMLElement::SetAttribute(const char16_t* name, bool value)
{
    Attribute(BLWString(name))->SetInt(value ? 1 : 0);
}

// As in the other getters, out is written only on success. A caller can put a default in it first
// and ignore the result.
bool BinaryXMLElement::GetAttribute(const char16_t* name, int32_t& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kInt);
    if (a == nullptr)
        return false;
    out = a->GetInt();
    return true;
}

bool BinaryXMLElement::GetAttribute(const char16_t* name, float& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kFloat);
    if (a == nullptr)
        return false;
    out = a->GetFloat();
    return true;
}

bool BinaryXMLElement::GetAttribute(const char16_t* name, double& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kDouble);
    if (a == nullptr)
        return false;
    out = a->GetDouble();
    return true;
}

bool BinaryXMLElement::GetAttribute(const char16_t* name, BLString& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kText);
    if (a == nullptr)
        return false;
    out = a->GetText().ToNarrow();
    return true;
}

bool BinaryXMLElement::GetAttribute(const char16_t* name, BLWString& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kText);
    if (a == nullptr)
        return false;
    out = a->GetText();
    return true;
}

// Reads an int attribute, where any value but 0 counts as true: 2 gives true, 0 gives false. A
// text attribute makes the call return false and leaves out alone, whatever the text says.
bool BinaryXMLElement::GetAttribute(const char16_t* name, bool& out) const
{
    const BinaryXMLAttribute* a = FindTyped(BLWString(name), BinaryXMLAttribute::kInt);
    if (a == nullptr)
        return false;
    out = a->GetInt() != 0;
    return true;
}

// The narrow-name getters widen the name and forward; the type of out selects the matching
// overload. The temporary BLWString lives until the end of the full expression, so its text
// pointer stays valid for the whole call.
bool BinaryXMLElement::GetAttribute(const char* name, int32_t& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

bool BinaryXMLElement::GetAttribute(const char* name, float& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

bool BinaryXMLElement::GetAttribute(const char* name, double& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

bool BinaryXMLElement::GetAttribute(const char* name, BLString& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

bool BinaryXMLElement::GetAttribute(const char* name, BLWString& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

bool BinaryXMLElement::GetAttribute(const char* name, bool& out) const
{
    return GetAttribute(BLWString(name).GetText(), out);
}

// For an unknown name Find gives null, which is passed straight on, so this relies on the list's
// Remove accepting null.
void BinaryXMLElement::RemoveAttribute(const char* name)
{
    mAttributes.Remove(mAttributes.Find(BLWString(name)));
}

void BinaryXMLElement::RemoveAttribute(const char16_t* name)
{
    mAttributes.Remove(mAttributes.Find(BLWString(name)));
}

// ---------------------------------------------------------------------------
// Documents

BinaryXMLDocument::BinaryXMLDocument(const char* path) : BinaryXMLNode(kDocument)
{
    // The document's node name doubles as its file path for Load() and Save(). Constructing a
    // document only stores the path; no file is opened.
    SetName(BLWString(path));
}

BinaryXMLDocument::BinaryXMLDocument(const char16_t* path) : BinaryXMLNode(kDocument)
{
    SetName(BLWString(path));
}

BinaryXMLDocument::BinaryXMLDocument(const BLWString& path) : BinaryXMLNode(kDocument)
{
    SetName(path);
}

// The children must go before the list is released, because what Read() built may use the list's
// memory. Leaving them to the base class would be too late: its destructor runs after this body.
BinaryXMLDocument::~BinaryXMLDocument()
{
    DeleteChildren();
    if (mList != nullptr)
        mList->Release();
}

BinaryXMLNode* BinaryXMLDocument::Clone() const
{
    return CloneTree();
}

// Creates the list on the first load and resets the same one for later loads. Nodes of an earlier
// load must be gone by then, which is why both loading methods call DeleteChildren() before
// Read().
BLXmlArena* BinaryXMLDocument::LoadList()
{
    if (mList == nullptr)
        mList = BLXmlArena::Create();
    else
        mList->Reset();
    return mList;
}

// Returns -1 for null data or a size of 0 or less, otherwise the result of ReadRecord, which
// callers compare with size. Existing children are not removed here; that is up to the caller.
int32_t BinaryXMLDocument::Read(const void* data, int32_t size)
{
    if (data == nullptr || size <= 0)
        return -1;
    // The document's own name stays on the heap: it outlives loads, and a
    // list block would keep every later load's pages.
    return ReadRecord(static_cast<const uint8_t*>(data), size, 0, LoadList(), false);
}

// Only the path is copied. The clone does not take over the mList pointer, as each document
// releases its own list in its destructor.
BinaryXMLNode* BinaryXMLDocument::CloneSelf() const
{
    return new BinaryXMLDocument(GetName());
}

bool BinaryXMLDocument::LoadFromMemory(const void* data, int32_t size)
{
    DeleteChildren();
    // Success needs a result equal to the full size: 90 for a buffer of 100 bytes counts as
    // failure. The previous children are gone in either case.
    return Read(data, size) == size;
}

bool BinaryXMLDocument::Load()
{
    // The old tree is dropped before anything is checked, so even an empty path or a file that
    // cannot be opened leaves the document without its former content.
    DeleteChildren();
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    if (fileSystem == nullptr || GetName().IsEmpty())
        return false;
    BLFile* file = fileSystem->Open(GetName(), BLFM_READ, true, 0);
    if (file == nullptr)
        return false;
    // A compressed file's size is only its header's claim: the bytes are
    // kept as they arrive.
    const int32_t size = file->GetSize();
    std::vector<uint8_t> bytes;
    // A size of 0 or less skips the read. The outcome is kept in a variable so that one Close
    // below serves success and failure alike.
    const bool complete = size > 0 && file->ReadExactly(size, bytes);
    fileSystem->Close(file);
    // Parsing starts only after a complete read. The vector is freed on return, so nothing in the
    // tree may point into it.
    return complete && Read(bytes.data(), size) == size;
}

bool BinaryXMLDocument::Load(const char* path)
{
    // The new path stays even when loading fails, so a later Save() without a path writes there.
    SetName(BLWString(path));
    return Load();
}

bool BinaryXMLDocument::Load(const char16_t* path)
{
    SetName(BLWString(path));
    return Load();
}

bool BinaryXMLDocument::Save() const
{
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    if (fileSystem == nullptr || GetName().IsEmpty())
        return false;
    // The tree is measured before the file is opened, so a negative size ends the save without
    // touching the file.
    const int32_t size = GetSize();
    if (size < 0)
        return false;
    BLFile* file = fileSystem->Open(GetName(), BLFM_WRITE, true, 0);
    if (file == nullptr)
        return false;
    // The non-throwing form turns a failed allocation into null, so control reaches the error
    // branch that closes the file. A thrown exception would skip that Close.
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
    // The order matters: the buffer must exist, then the tree must serialise to exactly the
    // measured size, and only then do bytes go to the file. A short write counts as failure too.
    if (buffer == nullptr || Write(buffer.get(), size) != size || file->Write(buffer.get(), size) != size)
    {
        // The old file stays as it was.
        file->SetError();
        fileSystem->Close(file);
        return false;
    }
    // The result of Close decides the save, so true is returned only if closing succeeded as well.
    return fileSystem->Close(file);
}

bool BinaryXMLDocument::Save(const char* path)
{
    // Works as "save as": the document keeps the new path for later loads and saves, even if this
    // save fails.
    SetName(BLWString(path));
    return Save();
}

bool BinaryXMLDocument::Save(const char16_t* path)
{
    SetName(BLWString(path));
    return Save();
}
