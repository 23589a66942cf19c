// XML: parse, free and write of the same documents by our reader and by
// tinyxml2 and pugixml (UTF-16 input; tinyxml2 pays for its transcoding),
// and the BinaryXML load of the same tree.

#include "BenchSupport.h"

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/BinaryXMLDocument.h"

#include <pugixml.hpp>
#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using bench::kMiB;

// Gives the benchmarks their shared UTF-16LE image by size, so our reader and the peers start from
// the same bytes. It is fetched before the timed loops, which keeps building the document out of
// the figures. The size is a template argument because a registered benchmark is a plain function
// pointer with no room for a parameter.
template <size_t Chars>
const std::vector<uint8_t>& File()
{
    return bench::XmlUtf16File(Chars);
}

// The caller owns the returned document. A failed parse ends the program, so callers need not test
// for null and no figure can come from a broken tree.
BLXmlDocument* ParseOurs(const std::vector<uint8_t>& file)
{
    auto* document = new BLXmlDocument();
    if (!document->ParseFileBytes(file.data(), static_cast<int32_t>(file.size())))
        std::abort();
    return document;
}

template <size_t Chars>
void OursParse(benchmark::State& state)
{
    const auto& file = File<Chars>();
    for (auto _ : state)
    {
        BLXmlDocument* document = ParseOurs(file);
        {
            // Freeing the tree has its own benchmark, so it is kept off the clock here.
            const bench::Paused paused(state);
            delete document;
        }
    }
    // Counts bytes of the UTF-16 image, not characters, and the peers do the same, so the
    // throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

template <size_t Chars>
void TinyParse(benchmark::State& state)
{
    const auto& file = File<Chars>();
    for (auto _ : state)
    {
        auto document = std::make_unique<tinyxml2::XMLDocument>();
        // tinyxml2 reads UTF-8, so the conversion is inside the timed part. The + 2 and - 2 step
        // over the byte-order mark, which the converter does not expect.
        const std::string text = bench::Utf16LeToUtf8(file.data() + 2, file.size() - 2);
        if (document->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
            std::abort();
        {
            const bench::Paused paused(state);
            document.reset();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

template <size_t Chars>
void PugiParse(benchmark::State& state)
{
    const auto& file = File<Chars>();
    for (auto _ : state)
    {
        auto document = std::make_unique<pugi::xml_document>();
        // The encoding is named, so pugixml takes the UTF-16 image as it is and converts it itself
        // within the timed call.
        if (!document->load_buffer(file.data(), file.size(), pugi::parse_default, pugi::encoding_utf16_le))
            std::abort();
        {
            const bench::Paused paused(state);
            document.reset();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

// The reverse of OursParse: the clock is stopped while the tree is built and runs while it is
// deleted.
void OursFree(benchmark::State& state)
{
    const auto& file = File<10 * kMiB>();
    for (auto _ : state)
    {
        // Declared outside the guarded block so that the tree outlives the guard and is freed only
        // once the clock runs again.
        BLXmlDocument* document = nullptr;
        {
            const bench::Paused paused(state);
            document = ParseOurs(file);
        }
        delete document;
    }
}

void TinyFree(benchmark::State& state)
{
    const auto& file = File<10 * kMiB>();
    for (auto _ : state)
    {
        std::unique_ptr<tinyxml2::XMLDocument> document;
        {
            const bench::Paused paused(state);
            document = std::make_unique<tinyxml2::XMLDocument>();
            // Declared after the guard, so it is destroyed before the guard is and its release is
            // not counted as freeing the tree.
            const std::string text = bench::Utf16LeToUtf8(file.data() + 2, file.size() - 2);
            document->Parse(text.data(), text.size());
        }
        document.reset();
    }
}

void PugiFree(benchmark::State& state)
{
    const auto& file = File<10 * kMiB>();
    for (auto _ : state)
    {
        std::unique_ptr<pugi::xml_document> document;
        {
            const bench::Paused paused(state);
            document = std::make_unique<pugi::xml_document>();
            document->load_buffer(file.data(), file.size(), pugi::parse_default, pugi::encoding_utf16_le);
        }
        document.reset();
    }
}

void OursWrite(benchmark::State& state)
{
    // Parsed once before the loop, so the iterations measure output alone.
    std::unique_ptr<BLXmlDocument> document(ParseOurs(File<10 * kMiB>()));
    for (auto _ : state)
    {
        BLXmlString text;
        if (!document->Print(text, 0))
            std::abort();
        // as SaveFile writes them: the mark, then the units' own bytes
        std::vector<uint8_t> bytes(2 + static_cast<size_t>(text.Length()) * 2);
        bytes[0] = 0xFF;
        bytes[1] = 0xFE;
        std::memcpy(bytes.data() + 2, text.GetText(), static_cast<size_t>(text.Length()) * 2);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void TinyWrite(benchmark::State& state)
{
    const auto& file = File<10 * kMiB>();
    tinyxml2::XMLDocument document;
    const std::string source = bench::Utf16LeToUtf8(file.data() + 2, file.size() - 2);
    document.Parse(source.data(), source.size());
    for (auto _ : state)
    {
        tinyxml2::XMLPrinter printer;
        document.Print(&printer);
        // Starts with the mark, and Utf8ToUtf16Le appends behind it. This conversion is timed
        // because the result has to be UTF-16LE bytes, as on our side.
        std::vector<uint8_t> bytes = {0xFF, 0xFE};
        // CStrSize includes the terminating null, which must not reach the output.
        bench::Utf8ToUtf16Le(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

// Collects pugixml's output in memory. The library may deliver a document in several pieces, so
// write appends and never replaces.
struct VectorWriter : pugi::xml_writer
{
    std::vector<uint8_t> mBytes;
    void write(const void* data, size_t size) override
    {
        const auto* p = static_cast<const uint8_t*>(data);
        mBytes.insert(mBytes.end(), p, p + size);
    }
};

void PugiWrite(benchmark::State& state)
{
    const auto& file = File<10 * kMiB>();
    pugi::xml_document document;
    document.load_buffer(file.data(), file.size(), pugi::parse_default, pugi::encoding_utf16_le);
    for (auto _ : state)
    {
        VectorWriter writer;
        // format_write_bom makes pugixml put out the mark itself, so the result is a complete file
        // image like those of the other two writers.
        document.save(writer, "    ", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le);
        benchmark::DoNotOptimize(writer.mBytes.data());
    }
}

// The binary form of the 10 MiB document: numbers as ints or floats, the
// rest as text.
void CopyElement(const BLXmlElement& from, BinaryXMLNode& to)
{
    // Not freed in this function: the finished element is handed to its parent by LinkEndChild at
    // the end.
    auto* element = new BinaryXMLElement(from.Value());
    for (const BLXmlAttribute* a = from.FirstAttribute(); a != nullptr; a = a->Next())
    {
        // A narrow copy used just to test for a number; a value that stays text is stored from the
        // attribute's own wide string.
        const std::string narrow(a->ValueString().GetText(),
                                 a->ValueString().GetText() + a->ValueString().Length());
        char* end = nullptr;
        const long asInt = std::strtol(narrow.c_str(), &end, 10);
        // A number counts only if parsing stopped at the very end. "200" becomes an int; "123.45"
        // stops strtol at the point and becomes a float; "Proto_7" fails both tests and stays
        // text. The empty test is needed because an empty string also leaves `end` on a null.
        if (!narrow.empty() && *end == 0)
        {
            element->SetAttribute(a->Name(), static_cast<int32_t>(asInt));
            continue;
        }
        const float asFloat = std::strtof(narrow.c_str(), &end);
        if (!narrow.empty() && *end == 0)
            element->SetAttribute(a->Name(), asFloat);
        else
            element->SetAttribute(a->Name(), a->Value());
    }
    // Calls itself for each child element, so the recursion goes as deep as the nesting, four
    // levels in the generated documents.
    for (const BLXmlElement* child = from.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
        CopyElement(*child, *element);
    to.LinkEndChild(element);
}

// Built on the first call and kept. The parsed XML and the binary tree are both released when
// building ends, and just the bytes remain.
const std::vector<uint8_t>& BinaryImage()
{
    static std::vector<uint8_t> image;
    if (image.empty())
    {
        std::unique_ptr<BLXmlDocument> xml(ParseOurs(File<10 * kMiB>()));
        BinaryXMLDocument document(u"prototypes.bxml");
        CopyElement(*xml->RootElement(), document);
        // The buffer is sized from GetSize, and Write must report exactly that many bytes; any
        // difference aborts.
        image.resize(static_cast<size_t>(document.GetSize()));
        if (document.Write(image.data(), static_cast<int32_t>(image.size())) !=
            static_cast<int32_t>(image.size()))
            std::abort();
    }
    return image;
}

void OursBinaryLoad(benchmark::State& state)
{
    // Fetched before the loop, so building the image is not part of the load time.
    const auto& image = BinaryImage();
    for (auto _ : state)
    {
        auto document = std::make_unique<BinaryXMLDocument>();
        if (!document->LoadFromMemory(image.data(), static_cast<int32_t>(image.size())))
            std::abort();
        {
            const bench::Paused paused(state);
            document.reset();
        }
    }
}

// Parses the UTF-8 text directly, with no UTF-16 step, as a reference for the binary load.
void PugiUtf8Parse(benchmark::State& state)
{
    const std::string& text = bench::XmlText(10 * kMiB);
    for (auto _ : state)
    {
        auto document = std::make_unique<pugi::xml_document>();
        document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        {
            const bench::Paused paused(state);
            document.reset();
        }
    }
}

} // namespace

void bench::RegisterXml()
{
    // The 10 MiB runs are fixed at three iterations per repetition; the 1 MiB ones below leave the
    // count to the benchmark library.
    Add("xml_parse_10MiB/ours", OursParse<10 * kMiB>, 3);
    Add("xml_parse_10MiB/tinyxml2", TinyParse<10 * kMiB>, 3);
    Add("xml_parse_10MiB/pugixml", PugiParse<10 * kMiB>, 3);
    Add("xml_parse_1MiB/ours", OursParse<1 * kMiB>);
    Add("xml_parse_1MiB/tinyxml2", TinyParse<1 * kMiB>);
    Add("xml_parse_1MiB/pugixml", PugiParse<1 * kMiB>);
    Add("xml_free_10MiB/ours", OursFree, 3);
    Add("xml_free_10MiB/tinyxml2", TinyFree, 3);
    Add("xml_free_10MiB/pugixml", PugiFree, 3);
    Add("xml_write_10MiB/ours", OursWrite, 3);
    Add("xml_write_10MiB/tinyxml2", TinyWrite, 3);
    Add("xml_write_10MiB/pugixml", PugiWrite, 3);
    Add("binaryxml_load_10MiB/ours", OursBinaryLoad, 3);
    Add("xml_parse_10MiB_utf8/pugixml", PugiUtf8Parse, 3);

    AddGoal("XML parse 10 MiB UTF-16LE vs tinyxml2 (+transcode)", "xml_parse_10MiB/ours",
            "xml_parse_10MiB/tinyxml2", 1.0);
    // A goal of 0 marks a comparison for information: the table prints the ratio but never counts
    // it as missed.
    AddGoal("XML parse 10 MiB vs pugixml (info)", "xml_parse_10MiB/ours", "xml_parse_10MiB/pugixml", 0);
    AddGoal("XML parse 1 MiB UTF-16LE vs tinyxml2 (+transcode)", "xml_parse_1MiB/ours",
            "xml_parse_1MiB/tinyxml2", 1.0);
    AddGoal("XML parse 1 MiB vs pugixml (info)", "xml_parse_1MiB/ours", "xml_parse_1MiB/pugixml", 0);
    AddGoal("XML free 10 MiB tree vs tinyxml2", "xml_free_10MiB/ours", "xml_free_10MiB/tinyxml2", 1.0);
    AddGoal("XML write 10 MiB UTF-16LE+BOM vs tinyxml2 (+transcode)", "xml_write_10MiB/ours",
            "xml_write_10MiB/tinyxml2", 1.0);
    AddGoal("XML write 10 MiB vs pugixml (info)", "xml_write_10MiB/ours", "xml_write_10MiB/pugixml", 0);
    // Here the peer is our own XML parse, so 0.5 asks the binary load to need at most half its CPU
    // time.
    AddGoal("BinaryXML load vs our XML parse of the same tree", "binaryxml_load_10MiB/ours",
            "xml_parse_10MiB/ours", 0.5);
    AddGoal("BinaryXML load vs pugixml UTF-8 parse (info)", "binaryxml_load_10MiB/ours",
            "xml_parse_10MiB_utf8/pugixml", 0);
}
