/*
 * Keeps a text, looked up by id or given directly, and draws it through the shared TextManager.
 * The manager holds one current font, spacing and set of drawing modes for its users, so each
 * measurement, wrap or drawing first sets this element's style. Draw measures the text to choose
 * between one aligned line and a wrapped block. The wrapping setters instead store the line breaks
 * in mText, so that later drawings find them there.
 */
#include "ui/UIStaticText.h"

#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/StringsMetaList.h"
#include "render/TextManager.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <string>

namespace
{

bool Is(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

// Constructing a u16string from a null pointer is undefined, so a text without a buffer becomes an
// empty string here.
std::u16string Units(const BLWString& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string();
}

BLWString LookUp(const BLWString& id)
{
    return StringsMetaList::GetInstance()->Lookup(id);
}

// The text cut at line feeds and at the two characters backslash and "n".
std::vector<BLWString> SplitLines(const BLWString& text)
{
    std::vector<BLWString> lines;
    const std::u16string units = Units(text);
    size_t start = 0;
    for (;;)
    {
        const size_t feed = units.find(u'\n', start);
        const size_t escaped = units.find(u"\\n", start);
        // npos is the largest size_t, so the minimum is the nearer break, and is npos only when
        // neither kind is left. An empty text still gives one empty line, and a break at the very
        // end adds an empty last line.
        const size_t at = std::min(feed, escaped);
        if (at == std::u16string::npos)
        {
            lines.emplace_back(units.substr(start).c_str());
            return lines;
        }
        lines.emplace_back(units.substr(start, at - start).c_str());
        // The escaped break is two characters long, the line feed one. In "ab\ncd" with a written
        // backslash, the break is at 2 and the next line starts at 4; with a real line feed it
        // starts at 3.
        start = at + (at == escaped ? 2 : 1);
    }
}

} // namespace

bool UIStaticText::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (!context.IsEmpty())
        return UIElement::ProcessAttribute(context, name, value);
    // The value is a text id and not the text itself; it is looked up at once, so mText is filled
    // as soon as the attribute is read.
    if (Is(name, u"text"))
        SetTextId(BLWString(value));
    else if (Is(name, u"singleLine"))
        mSingleLine = ParseBool(value);
    else if (Is(name, u"font"))
        mFont = BLWString(value);
    else if (Is(name, u"textheight"))
        mTextHeight = ParseFloat(value);
    else if (Is(name, u"charSpaceH") || Is(name, u"charSpace"))
        mCharSpaceH = ParseFloat(value);
    else if (Is(name, u"charSpaceV") || Is(name, u"lineSpace"))
        mLineSpace = ParseFloat(value);
    else if (Is(name, u"textHAlign"))
        mTextHAlign = ParseAlignment(value);
    else if (Is(name, u"textVAlign"))
        mTextVAlign = ParseAlignment(value);
    else if (Is(name, u"color") || Is(name, u"textcolor"))
        mColor.FromString(value);
    else if (Is(name, u"roundcoordinates"))
        mRoundCoordinates = ParseBool(value);
    else
        return UIElement::ProcessAttribute(context, name, value);
    return true;
}

bool UIStaticText::LoadElement(const BLXmlElement& element)
{
    if (!UIElement::LoadElement(element))
        return false;
    // The font is checked only after the base class has loaded the element, since it comes from an
    // attribute. An element without one fails to load.
    if (mFont.IsEmpty())
    {
        ConsolePrintf("UIStaticText: No font defined for '%s'", GetIdText());
        return false;
    }
    return true;
}

bool UIStaticText::SetDefaults()
{
    if (TextManager* texts = TextManager::GetInstance())
    {
        // the measurement's height is the text's own: the height the
        // manager held before (the tooltip's) comes back afterwards
        const TextManager::MeasureState before = texts->SaveMeasureState();
        texts->SetCurrentFont(texts->GetFont(mFont));
        texts->SetTextHeight(mTextHeight);
        // Only an unset width is measured, and as a single unwrapped line: there is no width yet
        // to break the text at.
        if (mState.GetWidth() < 0.0f)
        {
            texts->SetCharSpacing(mCharSpaceH);
            mState.SetWidth(texts->GetTextWidth(mText));
        }
        texts->RestoreMeasureState(before);
    }
    if (mState.GetHeight() < 0.0f)
        mState.SetHeight(mTextHeight);
    return UIElement::SetDefaults();
}

// Changes the shared manager, not the element, which is why it can be const. The settings stay in
// place after the call, so measuring and wrapping calls can follow directly.
BitmapFont* UIStaticText::ApplyStyle() const
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return nullptr;
    BitmapFont* font = texts->GetFont(mFont);
    texts->SetCurrentFont(font);
    texts->SetTextScale(mTextHeight);
    texts->SetCharSpacing(mCharSpaceH);
    texts->SetLineSpacing(mLineSpace);
    return font;
}

int32_t UIStaticText::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    const float width = mState.GetWidth();
    const float height = mState.GetHeight();
    TextManager* texts = TextManager::GetInstance();
    // This return comes before the manager's modes are touched, so there is nothing to put back.
    if (width <= 0.0f || height <= 0.0f || texts == nullptr)
        return order;

    if (mRoundCoordinates)
        texts->EnablePixelSnap();
    else
        texts->DisablePixelSnap();
    BitmapFont* font = ApplyStyle();
    int32_t lineCount = 0;
    float measured = 0.0f;
    // Needs the style set just above, since the manager measures with its current font and
    // spacing. Single-line text skips the measurement.
    if (!mSingleLine)
        texts->MeasureWrapped(mText, width, measured, lineCount);
    const bool oneLine = mSingleLine || lineCount <= 1;

    // the tooltip regions of the markup come only from the text under the
    // mouse
    UIManager* manager = UIManager::GetInstance();
    if (manager != nullptr && manager->GetUnderCursor() == this)
        texts->EnableRegions();
    else
        texts->DisableRegions();

    const float left = derived.GetLeft();
    const float top = derived.GetTop();
    if (oneLine)
    {
        derived.DrawText(mText, font, mTextHeight, mCharSpaceH, mLineSpace, mColor, order, left, top, width,
                         height, mTextHAlign, mTextVAlign);
    }
    else
    {
        BLWString broken;
        int32_t n = 0;
        texts->WrapText(mText, width, broken, nullptr, &n);
        const float lineHeight = texts->GetTextHeight();
        // The block counts the line space after the last line as well. Three lines of height 20
        // with a space of 4 make 72; in an element 100 high the first line starts at 14 when
        // centred and at 28 when aligned to the bottom. A block taller than the element gives a
        // negative start, so it sticks out at the top.
        const float block = (lineHeight + mLineSpace) * static_cast<float>(n);
        float y = 0.0f;
        if (mTextVAlign == kUIAlignCenter)
            y = (height - block) / 2.0f;
        else if (mTextVAlign == kUIAlignMax)
            y = height - block;
        for (const BLWString& line : SplitLines(broken))
        {
            // The vertical alignment is already in y, so each line is drawn from its top; passing
            // mTextVAlign here would shift every line a second time.
            derived.DrawText(line, font, mTextHeight, mCharSpaceH, mLineSpace, mColor, order, left, top + y,
                             width, height, mTextHAlign, kUIAlignMin);
            y += lineHeight + mLineSpace;
        }
    }

    float drawnWidth = 0.0f;
    float drawnHeight = 0.0f;
    derived.GetBoundsSize(drawnWidth, drawnHeight);
    mDrawnWidth = std::max(drawnWidth, 0.0f);
    mDrawnHeight = std::max(drawnHeight, 0.0f);
    // Pixel snapping and regions are switched back on for the manager's other users, whatever this
    // element chose.
    texts->EnablePixelSnap();
    texts->EnableRegions();
    return order + 1;
}

void UIStaticText::SetText(const BLWString& text)
{
    mTextId = BLWString();
    mText = text;
}

void UIStaticText::SetTextId(const BLWString& id)
{
    mTextId = id;
    mText = LookUp(id);
}

void UIStaticText::SetTextIdWithArgument(const BLWString& id, const BLWString& argumentId)
{
    SetTextId(id);
    std::u16string units = Units(mText);
    const size_t at = units.find(u'%');
    if (at == std::u16string::npos)
        return;
    // The count is cut to what is left of the text, so a "%" at the very end is replaced alone.
    // "Find % s" aside, "Find %s now" with an argument text of "gold" becomes "Find gold now".
    // Only the first "%" is handled, and mTextId keeps the id of the main text.
    units.replace(at, std::min<size_t>(2, units.size() - at), Units(LookUp(argumentId)));
    mText = BLWString(units.c_str());
}

// Leaves mTextId and mSingleLine to the callers. Without a text manager the text is stored
// unbroken and the outputs are not written, so callers should initialise them.
void UIStaticText::Wrap(const BLWString& text, float* height, int32_t* lineCount)
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
    {
        mText = text;
        return;
    }
    ApplyStyle();
    BLWString broken = text;
    texts->WrapText(text, mState.GetWidth(), broken, height, lineCount);
    mText = broken;
}

void UIStaticText::SetWrappedText(const BLWString& text, float* height, int32_t* lineCount)
{
    mTextId = BLWString();
    Wrap(text, height, lineCount);
    // The breaks are now in mText; single-line mode keeps Draw from measuring and wrapping it
    // again.
    mSingleLine = true;
}

void UIStaticText::SetTextIdWrapped(const BLWString& id, float* height, int32_t* lineCount)
{
    SetWrappedText(LookUp(id), height, lineCount);
    // Set last, because SetWrappedText clears the id.
    mTextId = id;
}

int32_t UIStaticText::SetWrappedTextCount(const BLWString& text)
{
    // Starts at 0 because Wrap writes no count without a text manager.
    int32_t lineCount = 0;
    mTextId = BLWString();
    Wrap(text, nullptr, &lineCount);
    return lineCount;
}

float UIStaticText::GetTextWidth()
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return 0.0f;
    ApplyStyle();
    return texts->GetTextWidth(mText);
}

float UIStaticText::GetTextHeight()
{
    TextManager* texts = TextManager::GetInstance();
    if (texts == nullptr)
        return 0.0f;
    ApplyStyle();
    float height = 0.0f;
    int32_t lineCount = 0;
    texts->MeasureWrapped(mText, mState.GetWidth(), height, lineCount);
    return height;
}
