// Reading and writing XML documents through the file system.

#include "ge_baselib/BLXmlDocument.h"

#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

static_assert(std::endian::native == std::endian::little, "UTF-16LE file units are copied as they stand");

namespace
{

bool IsMarkByte(uint8_t b)
{
    return b == 0x00 || b == 0xFE || b == 0xFF;
}

// Writes count units as UTF-16LE (the units' own bytes, see above), a
// megabyte at a time; true when the file took them all.
bool WriteUnitsLe(BLFile* file, const char16_t* text, int32_t count)
{
    constexpr int32_t kSliceUnits = 512 * 1024;
    for (int32_t i = 0; i < count; i += kSliceUnits)
    {
        const int32_t bytes = 2 * (count - i < kSliceUnits ? count - i : kSliceUnits);
        if (file->Write(text + i, bytes) != bytes)
            return false;
    }
    return true;
}

struct FreeBlock
{
    void operator()(void* block) const { BLXmlFree(block); }
};

} // namespace

void BLXmlNode::Print(BLFile* file, int32_t depth) const
{
    if (file == nullptr)
        return;
    BLXmlString text;
    if (!Print(text, depth))
    {
        // A partial document must not replace a whole one.
        file->SetError();
        return;
    }
    if (!WriteUnitsLe(file, text.GetText(), text.Length()))
        file->SetError();
}

bool BLXmlNode::SaveFile(const char* path) const
{
    const BLXmlString wide(path);
    return SaveFile(wide.GetText());
}

bool BLXmlNode::SaveFile(const char16_t* path) const
{
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    if (fileSystem == nullptr || path == nullptr)
        return false;
    BLFile* file = fileSystem->Open(BLWString(path), BLFM_WRITE, true, 0);
    if (file == nullptr)
        return false;
    static const uint8_t kByteOrderMark[2] = {0xFF, 0xFE};
    if (file->Write(kByteOrderMark, 2) != 2)
        file->SetError();
    else
        Print(file, 0);
    // The file system keeps the old file unless the new one ended cleanly;
    // the result says whether the document reached the disk.
    const bool written = !file->HasError();
    return fileSystem->Close(file) && written;
}

bool BLXmlDocument::SaveFile() const
{
    return BLXmlNode::SaveFile(mValue.GetText());
}

bool BLXmlDocument::LoadFile()
{
    const BLXmlString name(mValue);
    return LoadFile(name.GetText());
}

bool BLXmlDocument::LoadFile(const char* fileName)
{
    const BLXmlString name(fileName);
    return LoadFile(name.GetText());
}

bool BLXmlDocument::LoadFile(const char16_t* fileName)
{
    if (fileName != mValue.GetText())
    {
        BLXmlString name(fileName);
        FreeTree();
        mValue = std::move(name);
    }
    else
    {
        FreeTree();
    }

    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    BLFile* file = fileSystem != nullptr && fileName != nullptr
                       ? fileSystem->Open(BLWString(fileName), BLFM_READ, true, 0)
                       : nullptr;
    if (file == nullptr)
    {
        RecordError(kErrorOpeningFile);
        return false;
    }
    const int32_t size = file->GetSize();
    if (size <= 0)
    {
        fileSystem->Close(file);
        return false;
    }
    // The bytes arrive before they are kept: a compressed file's size is only
    // its header's claim.
    std::vector<uint8_t> bytes;
    const bool complete = file->ReadExactly(size, bytes);
    fileSystem->Close(file);
    if (!complete)
    {
        RecordError(kErrorOpeningFile);
        return false;
    }
    return ParseFileBytes(bytes.data(), size);
}

bool BLXmlDocument::ParseFileBytes(const uint8_t* bytes, int32_t size)
{
    if (bytes == nullptr || size <= 0)
    {
        RecordError(kErrorDocumentEmpty);
        return false;
    }
    // UTF-16 needs a first unit made of 00, FE and FF bytes: in practice
    // only a text with its byte-order mark. A file cut at an odd byte is
    // still UTF-16: it is read up to its last whole character.
    const uint8_t b0 = bytes[0];
    const uint8_t b1 = size > 1 ? bytes[1] : 0;
    size_t units;
    std::unique_ptr<char16_t, FreeBlock> text;
    if (size >= 2 && IsMarkByte(b0) && IsMarkByte(b1))
    {
        const bool swap = (b0 == 0xFE && b1 == 0xFF) || ((b0 == 0) != (b1 == 0));
        units = static_cast<size_t>(size) / 2;
        text.reset(static_cast<char16_t*>(BLXmlAlloc((units + 1) * sizeof(char16_t))));
        if (text == nullptr)
        {
            RecordError(kErrorOutOfMemory);
            return false;
        }
        char16_t* out = text.get();
        size_t start = 0;
        if (!swap)
        {
            // Little-endian units as they stand: one copy.
            if ((b0 == 0xFE || b0 == 0xFF) && (b1 == 0xFE || b1 == 0xFF))
                start = 1;
            std::memcpy(out, bytes + 2 * start, (units - start) * sizeof(char16_t));
        }
        for (size_t i = 0; swap && i < units; ++i)
        {
            const uint8_t lo = bytes[2 * i];
            const uint8_t hi = bytes[2 * i + 1];
            const char16_t unit =
                swap ? static_cast<char16_t>(lo << 8 | hi) : static_cast<char16_t>(hi << 8 | lo);
            // A first unit of FE / FF bytes only is the byte-order mark.
            if (i == 0 && (lo == 0xFE || lo == 0xFF) && (hi == 0xFE || hi == 0xFF))
            {
                start = 1;
                continue;
            }
            out[i - start] = unit;
        }
        units -= start;
        // the cut took the low half of a surrogate pair with it
        if (size % 2 != 0 && units > 0 && out[units - 1] >= 0xD800 && out[units - 1] <= 0xDBFF)
            --units;
        out[units] = 0;
    }
    else
    {
        // Latin-1: byte n is unit n, and the text ends at its first NUL.
        const auto* end = static_cast<const uint8_t*>(std::memchr(bytes, 0, static_cast<size_t>(size)));
        units = end != nullptr ? static_cast<size_t>(end - bytes) : static_cast<size_t>(size);
        text.reset(static_cast<char16_t*>(BLXmlAlloc((units + 1) * sizeof(char16_t))));
        if (text == nullptr)
        {
            RecordError(kErrorOutOfMemory);
            return false;
        }
        for (size_t i = 0; i < units; ++i)
            text.get()[i] = bytes[i];
        text.get()[units] = 0;
    }
    ParseOwnText(text.get(), units);
    return !mError;
}
