// The localised texts as the program reads them. The first byte picks the
// file (its value modulo 2): the strings meta list ("mod:Specs/metastrings.xml",
// StringsMetaList::LoadList; the string file it may name,
// "mod:Specs/fuzzstrings.xml", holds a few texts) or a string file named by
// a fixed meta list. The rest is the file. Every text read must be found
// again by its key in any case, and a reload must give the same table.

#include "FuzzSupport.h"
#include "ge_baselib/StringsMetaList.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The key in the other case: Lookup must find the same text.
BLWString OtherCase(const BLWString& key)
{
    std::u16string text(key.GetText() != nullptr ? key.GetText() : u"");
    for (char16_t& c : text)
    {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        else if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return BLWString(text.c_str());
}

void Check(StringsMetaList& list)
{
    const int32_t count = list.GetCount();
    int32_t seen = 0;
    for (const char16_t* key : {u"ID_BACK", u"Title_Achievement_1", u"plain", u""})
    {
        const BLWString wide(key);
        const BLWString& text = list.Lookup(wide);
        if (&text == &wide)
            continue;
        ++seen;
        if (&list.Lookup(OtherCase(wide)) != &text)
            Fail("a text not found by its key in the other case");
    }
    if (seen > count)
        Fail("more texts found than the table holds");
    if (list.Reload() && list.GetCount() != count)
        Fail("a reload read another number of texts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::Start();
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    StringsMetaList list;
    if (data[0] % 2 == 0)
    {
        vxfuzz::PutFile("Specs/fuzzstrings.xml", "<strings><string name=\"ID_BACK\">Back</string>"
                                                 "<string name=\"plain\">Plain</string></strings>");
        vxfuzz::PutFile("Specs/metastrings.xml", rest);
        list.LoadList(BLString("mod:Specs/metastrings.xml"));
        vxfuzz::RemoveFile("Specs/fuzzstrings.xml");
    }
    else
    {
        vxfuzz::PutFile("Specs/fuzzstrings.xml", rest);
        vxfuzz::PutFile("Specs/metastrings.xml",
                        "<metastrings><file name=\"mod:Specs/fuzzstrings.xml\"/></metastrings>");
        list.LoadList(BLString("mod:Specs/metastrings.xml"));
        if (list.GetFileCount() != 1)
            Fail("the meta list's one file not recorded once");
    }
    Check(list);
    vxfuzz::RemoveFile("Specs/metastrings.xml");
    vxfuzz::RemoveFile("Specs/fuzzstrings.xml");
    return 0;
}
