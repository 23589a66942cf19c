/*
 * Builds a column of static texts from a text file named in the layout. While the layout loads,
 * ProcessAttribute keeps the file path and ProcessSubElement keeps the line height and a copy of
 * the text template. SetDefaults needs both: it reads the file, lets SplitLines cut it into lines
 * and stacks one child per non-empty line. It fails when either is missing or the file cannot be
 * opened.
 */
#include "gui/front/QorCreditsBox.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFile.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ui/UIManager.h"
#include "ui/UIStaticText.h"

namespace
{

bool IsCreditsName(const char16_t* name, const char16_t* expected)
{
    return BLWString::CompareNoCase(name, expected) == 0;
}

// The whole file through the mounts; false when it cannot be opened.
bool ReadCreditsFile(const BLWString& url, std::vector<uint8_t>& out)
{
    BLFileSystem* fileSystem = BLFileSystem::GetInstance();
    BLFile* file = fileSystem != nullptr ? fileSystem->Open(url, BLFM_READ, true, 0) : nullptr;
    if (file == nullptr)
        return false;
    out.clear();
    uint8_t chunk[4096];
    // The limit is tested only between chunks, so the buffer can pass it by less than one chunk:
    // the limit is 5,140,000 bytes, and 1,255 full chunks give 5,140,480.
    while (out.size() < UIQorCreditsBox::kMaxFileBytes)
    {
        const int32_t got = file->Read(chunk, static_cast<int32_t>(sizeof(chunk)));
        // End of file and a read error both end the loop, and what was read so far still counts as
        // success.
        if (got <= 0)
            break;
        out.insert(out.end(), chunk, chunk + got);
    }
    fileSystem->Close(file);
    return true;
}

} // namespace

UIQorCreditsBox::UIQorCreditsBox() = default;
UIQorCreditsBox::~UIQorCreditsBox() = default;

bool UIQorCreditsBox::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty() && IsCreditsName(name, u"creditsfile"))
    {
        mCreditsFile = BLWString(value);
        return true;
    }
    return UIBox::ProcessAttribute(context, name, value);
}

bool UIQorCreditsBox::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    const char16_t* tag = element.Value() != nullptr ? element.Value() : u"";
    if (!context.IsEmpty() || !IsCreditsName(tag, u"texttemplate"))
        return UIBox::ProcessSubElement(context, element);
    const char16_t* height = element.Attribute("height");
    if (height == nullptr)
    {
        ConsolePrintf(
            "?UIQorCreditsBox::ProcessSubElement(): missing attribute 'height' for tag 'texttemplate'");
        return false;
    }
    const float lineHeight = ParseFloat(height);
    // Written as a negation so that NaN is refused too; 0.5 and NaN both fail, 1 passes.
    if (!(lineHeight >= 1.0f))
    {
        ConsolePrintf("?UIQorCreditsBox::ProcessSubElement(): invalid text height '%S'", height);
        return false;
    }
    mLineHeight = lineHeight;
    mTemplateCopy.reset(element.Clone());
    // Points into the copy that mTemplateCopy owns, so the two must change together. If cloning
    // yields nothing this stays null, and SetDefaults reports the template as missing.
    mTextTemplate = mTemplateCopy != nullptr ? mTemplateCopy->ToElement() : nullptr;
    return true;
}

std::vector<std::u16string> UIQorCreditsBox::SplitLines(const std::vector<uint8_t>& bytes, size_t maxLines,
                                                        bool* truncated)
{
    std::vector<std::u16string> lines;
    if (truncated != nullptr)
        *truncated = false;
    std::u16string line;
    bool pending = false;
    // Stores the current line and starts a new one. It returns false when maxLines are already
    // stored, so `truncated` is set only if a further line really turns up; exactly maxLines lines
    // are not a truncation.
    auto finish = [&]() -> bool
    {
        if (lines.size() >= maxLines)
        {
            if (truncated != nullptr)
                *truncated = true;
            return false;
        }
        lines.push_back(line);
        line.clear();
        pending = false;
        return true;
    };
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        // The low byte comes first: 0x41 0x00 becomes 0x0041, the letter A.
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == u'\r' || c == 0xFEFF)
            continue;
        if (c == u'\n' || c == 0)
        {
            if (!finish())
                return lines;
            continue;
        }
        // The split waits for the character that no longer fits, so 255 characters and a line feed
        // make one line without an empty one after it. 600 characters give lines of 255, 255 and
        // 90.
        if (line.size() == kMaxLineLength && !finish())
            return lines;
        line.push_back(c);
        pending = true;
    }
    // Only text after the last line end makes another line: "A\nB" and "A\nB\n" both give two.
    if (pending)
        finish();
    return lines;
}

bool UIQorCreditsBox::SetDefaults()
{
    // the box's own size defaults first: the scrolling compares with its
    // height
    if (!UIBox::SetDefaults())
        return false;
    if (mTextTemplate == nullptr)
    {
        ConsolePrintf("?UIQorCreditsBox::SetDefaults(): element 'texttemplate' missing");
        return false;
    }
    if (mCreditsFile.IsEmpty())
    {
        ConsolePrintf("?UIQorCreditsBox::SetDefaults(): attribute 'creditsfile' missing");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadCreditsFile(mCreditsFile, bytes))
    {
        ConsolePrintf("?UIQorCreditsBox: could not open '%S'", mCreditsFile.GetText());
        return false;
    }
    bool truncated = false;
    const std::vector<std::u16string> lines = SplitLines(bytes, kMaxLines, &truncated);
    if (truncated)
        ConsolePrintf("!UIQorCreditsBox('%s'): '%S' has more than %d lines; the rest is left out",
                      GetIdText(), mCreditsFile.GetText(), static_cast<int32_t>(kMaxLines));
    float y = 0.0f;
    for (const std::u16string& line : lines)
    {
        if (!line.empty())
        {
            UIBase* made = UIManager::CreateElement("UIStaticText", false);
            auto* text = dynamic_cast<UIStaticText*>(made);
            if (text == nullptr)
            {
                UIManager::DestroyElement(made);
                return false;
            }
            // The child joins the box before it is loaded, so the failure return below leaves it
            // there and does not destroy it.
            AddChild(text);
            if (!text->LoadFromElement(*mTextTemplate))
                return false;
            text->SetText(BLWString(line.c_str()));
            const UIRenderState& state = text->GetOwnState();
            // Left, width and height come from the template, which must therefore be loaded first;
            // only the top is replaced.
            text->SetRect(state.GetLeft(), y, state.GetWidth(), state.GetHeight());
        }
        // Empty lines advance as well: with a height of 20, "A", "" and "B" put A at 0 and B at
        // 40, and the total is 60.
        y += mLineHeight;
    }
    mTotalHeight = y;
    return true;
}
