/*
 * Fills one table of texts by key from XML files and answers lookups from it. LoadList reads a
 * list of file names and hands each to AddFile, which loads the file and records its path; Reload
 * later replays those recorded paths. Lookup falls back to the key itself and lets ReportMissing
 * decide whether the gap is worth a console line.
 */
#include "ge_baselib/StringsMetaList.h"

#include "ge_baselib/BLBaseSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"

namespace
{

BLSingletonExitHolder<StringsMetaList> g_stringsMetaListHolder;

bool EndsWithXml(const BLString& path)
{
    const int32_t length = path.Length();
    // The length test keeps the pointer inside the string. Case is ignored, so "a.XML" matches,
    // while "xml" is too short.
    return length >= 4 && BLString::CompareNoCase(path.GetText() + length - 4, ".xml") == 0;
}

} // namespace

StringsMetaList::~StringsMetaList() = default;

// Adds to what is already loaded, since nothing is cleared first. An unreadable or empty list ends
// the call with no result to the caller. The list's own path is not recorded, so Reload repeats
// its files but does not read the list again.
void StringsMetaList::LoadList(const BLString& path)
{
    BLConsole* console = BLConsole::GetCurrent();
    if (console != nullptr)
        console->Printf("Loading strings meta list...");
    BLXmlDocument document;
    if (!document.LoadFile(path.GetText() != nullptr ? path.GetText() : ""))
        return;
    BLXmlElement* root = document.FirstChildElement();
    if (root == nullptr)
        return;
    for (BLXmlElement* file = root->FirstChildElement("file"); file != nullptr;
         file = file->NextSiblingElement("file"))
    {
        const char16_t* name = file->Attribute("name");
        if (name == nullptr)
            continue;
        const bool loaded = AddFile(BLWString(name).ToNarrow());
        console = BLConsole::GetCurrent();
        if (console != nullptr)
            console->Printf(loaded ? "Loaded %S" : "Failed to load %S", name);
    }
}

bool StringsMetaList::AddFile(const BLString& path)
{
    // Files without the .xml ending are only recorded and count as a success.
    const bool result = EndsWithXml(path) ? LoadStringFile(path) : true;
    // Recorded even when loading failed, so Reload tries the file again.
    mFiles.PushBack(path);
    return result;
}

bool StringsMetaList::LoadStringFile(const BLString& path)
{
    BLXmlDocument document;
    if (!document.LoadFile(path.GetText() != nullptr ? path.GetText() : ""))
        return false;
    BLXmlElement* strings = document.FirstChildElement("strings");
    // A readable document without a "strings" element is no failure; it just adds nothing.
    if (strings == nullptr)
        return true;
    for (BLXmlElement* entry = strings->FirstChildElement("string"); entry != nullptr;
         entry = entry->NextSiblingElement("string"))
    {
        const char16_t* key = entry->Attribute("name");
        // An entry without a key maps nothing.
        if (key == nullptr)
            continue;
        const BLXmlNode* content = entry->FirstChild();
        const char16_t* text = u"";
        if (content != nullptr)
        {
            // Only the first child is looked at. If it is not text the whole entry is skipped and
            // its key stays undefined, whereas an entry with no child at all maps to an empty
            // text.
            if (content->Type() != BLXmlNode::kText)
                continue;
            text = content->Value() != nullptr ? content->Value() : u"";
        }
        // The first definition wins, also across files.
        mTexts.Insert(BLWString(key), BLWString(text));
    }
    if (s_debug.GetBool())
    {
        if (BLConsole* console = BLConsole::GetCurrent())
        {
            // Writes the whole table, texts of earlier files included, after each file loaded.
            for (auto* node = mTexts.First(); node != nullptr; node = mTexts.Next(node))
            {
                const BLString key = node->mKey.ToNarrow();
                const BLString text = node->mValue.ToNarrow();
                console->DebugLog("%s=%s", key.GetText(), text.GetText());
            }
        }
    }
    return true;
}

// Returns a reference either into the table or to the caller's own key. The first ends with Clear
// or Reload, the second with the key, so a result obtained from a temporary key has to be copied
// before that key goes away.
const BLWString& StringsMetaList::Lookup(const BLWString& key) const
{
    const auto* node = mTexts.Find(key);
    if (node != nullptr)
        return node->mValue;
    ReportMissing(key);
    return key;
}

// Reports only keys that look like ids, meaning ASCII letters, digits and at least one underscore:
// "MENU_START" is reported, but "Start" and "Start game" pass silently as plain text. Each id is
// reported once until Clear.
void StringsMetaList::ReportMissing(const BLWString& key) const
{
    const int32_t length = key.Length();
    bool underscore = false;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t c = key.GetAt(i);
        const bool letterOrDigit =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (c == u'_')
            underscore = true;
        else if (!letterOrDigit)
            return;
    }
    // before any text is loaded every id would be missing: nothing to say
    if (!underscore || mTexts.GetCount() == 0 || mReported.Find(key) != nullptr)
        return;
    mReported.Insert(key, true);
    ConsolePrintf("!StringsMetaList: no text for the id '%S'", key.GetText());
}

bool StringsMetaList::Reload()
{
    // A copy is needed because Clear empties mFiles and AddFile fills it again. The order is kept,
    // so the same file still wins for a key defined twice.
    const BLList<BLString> files(mFiles);
    Clear();
    bool all = true;
    for (const BLString& file : files)
    {
        // A failed file does not stop the others; it only makes the final answer false.
        if (!AddFile(file))
            all = false;
    }
    return all;
}

void StringsMetaList::Clear()
{
    mTexts.Clear();
    // Forgetting the reported ids lets those still missing after a reload be reported again.
    mReported.Clear();
    mFiles.Clear();
}
