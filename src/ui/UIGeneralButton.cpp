/*
 * Loads, sizes and draws buttons that carry one look (image, text, sound, child elements) per
 * selection state plus one for blinking, and toggle buttons that add an unchecked and a checked
 * face. Attributes fill the looks, SetDefaults completes missing sizes, and Draw hands the current
 * state's look to DrawState, which borrows from the normal look whatever the chosen one lacks.
 * Order numbers run through the draw calls, earlier parts lying in front. Looks and faces own
 * their images, and an outgoing image must be hidden explicitly.
 */
#include "ui/UIGeneralButton.h"

#include "audio/AHelper.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/StringsMetaList.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "render/TextManager.h"
#include "ui/UIEvents.h"
#include "ui/UIManager.h"

#include <cmath>
#include <cstdlib>

namespace
{

bool IsName(const char16_t* name, const char16_t* word)
{
    return BLWString::CompareNoCase(name, word) == 0;
}

std::function<void(const BLWString&)>& SoundPlayer()
{
    static std::function<void(const BLWString&)> player;
    return player;
}

// A replacement player takes the sample over completely; AHelper is asked only when none is set,
// and without an AHelper the call is silent.
void PlaySound(const BLWString& sample)
{
    if (SoundPlayer())
    {
        SoundPlayer()(sample);
        return;
    }
    if (AHelper* audio = AHelper::GetInstance())
        audio->PlaySample2D(sample, false, -1);
}

// Replaces an owned image by the texture of the name; equal names (any
// case) keep it, an empty name only releases.
bool ReplaceImage(ManagedBitmap*& image, const BLWString& name)
{
    // Keeping the bitmap avoids a release and reload when the same name is set again.
    if (image != nullptr && !name.IsEmpty() && BLWString::CompareNoCase(image->GetName(), name) == 0)
        return true;
    if (image != nullptr)
    {
        if (BitmapManager* bitmaps = BitmapManager::GetInstance())
            bitmaps->ReleaseBitmap(image);
        // Cleared even when no bitmap manager is there to take the bitmap back, so a failure
        // further down leaves no image instead of a stale pointer.
        image = nullptr;
    }
    if (name.IsEmpty())
        return true;
    BitmapManager* bitmaps = BitmapManager::GetInstance();
    if (bitmaps == nullptr)
        return false;
    image = bitmaps->LoadBitmap(name, 1, 2);
    if (image == nullptr)
        return false;
    image->SetAuxFlags(0, 0);
    return true;
}

void ReleaseImage(ManagedBitmap*& image)
{
    if (image == nullptr)
        return;
    if (BitmapManager* bitmaps = BitmapManager::GetInstance())
        bitmaps->ReleaseBitmap(image);
    image = nullptr;
}

BLWString LookUpText(const char16_t* id)
{
    return StringsMetaList::GetInstance()->Lookup(BLWString(id));
}

// The attributes that looks and toggle faces share. `known` turns false
// for a name that is none of them.
template <typename Look>
bool ProcessCommonLookAttribute(Look& look, const UIBase& owner, const char16_t* name, const char16_t* value,
                                bool& known)
{
    // Two separate answers: the return value is false when a known attribute has an unusable
    // value, while an unknown name returns true with known false, so the caller can try its own
    // attributes.
    known = true;
    if (IsName(name, u"x"))
        look.mX = UIBase::ParseFloat(value);
    else if (IsName(name, u"y"))
        look.mY = UIBase::ParseFloat(value);
    else if (IsName(name, u"width"))
        look.mWidth = UIBase::ParseFloat(value);
    else if (IsName(name, u"height"))
        look.mHeight = UIBase::ParseFloat(value);
    else if (IsName(name, u"image"))
    {
        if (!look.SetImage(BLWString(value)))
        {
            ConsolePrintf("?Could not create bitmap '%s'", BLWString(value).ToNarrow().GetText());
            return false;
        }
    }
    else if (IsName(name, u"imagecolor"))
        look.mImageColor.FromString(value);
    else if (IsName(name, u"imagewidth"))
        look.mImageWidth = UIBase::ParseFloat(value);
    else if (IsName(name, u"imageheight"))
        look.mImageHeight = UIBase::ParseFloat(value);
    else if (IsName(name, u"text"))
    {
        look.mTextId = BLWString(value);
        look.mText = LookUpText(value);
    }
    else if (IsName(name, u"font"))
        look.mFont = BLWString(value);
    else if (IsName(name, u"textHeight"))
    {
        const float height = UIBase::ParseFloat(value);
        // Refused before the assignment, so the look keeps its previous height: 0.0005 fails, 0.5
        // is taken.
        if (height < 0.001f)
        {
            ConsolePrintf("?Invalid textHeight %f in %s '%s'", static_cast<double>(height),
                          owner.GetClassName(), owner.GetIdText());
            return false;
        }
        look.mTextHeight = height;
    }
    else if (IsName(name, u"charSpaceH"))
        look.mCharSpaceH = UIBase::ParseFloat(value);
    else if (IsName(name, u"textColor"))
        look.mTextColor.FromString(value);
    else if (IsName(name, u"textHAlign"))
        look.mTextHAlign = UIBase::ParseAlignment(value);
    else if (IsName(name, u"textVAlign"))
        look.mTextVAlign = UIBase::ParseAlignment(value);
    else if (IsName(name, u"textMarginLeft"))
        look.mMarginLeft = UIBase::ParseFloat(value);
    else if (IsName(name, u"textMarginTop"))
        look.mMarginTop = UIBase::ParseFloat(value);
    else if (IsName(name, u"textMarginRight"))
        look.mMarginRight = UIBase::ParseFloat(value);
    else if (IsName(name, u"textMarginBottom"))
        look.mMarginBottom = UIBase::ParseFloat(value);
    else if (IsName(name, u"textMarginX"))
        look.mMarginLeft = look.mMarginRight = UIBase::ParseFloat(value);
    else if (IsName(name, u"textMarginY"))
        look.mMarginTop = look.mMarginBottom = UIBase::ParseFloat(value);
    else
        known = false;
    return true;
}

BitmapFont* FontOf(const BLWString& name)
{
    TextManager* texts = TextManager::GetInstance();
    return texts != nullptr ? texts->GetFont(name) : nullptr;
}

void ResetChildrenPlacement(UIContainer& children)
{
    children.SetPos(0.0f, 0.0f);
    children.SetRect(-1000.0f, -1000.0f, 5000.0f, 5000.0f);
}

} // namespace

// An empty function restores playback through AHelper, because PlaySound tests the stored function
// before calling it.
void UISetButtonSoundPlayer(std::function<void(const BLWString& sample)> player)
{
    SoundPlayer() = std::move(player);
}

// ---- Looks

UIButtonState::UIButtonState()
{
    ResetChildrenPlacement(mChildren);
}

UIButtonState::~UIButtonState()
{
    ::ReleaseImage(mImage);
}

bool UIButtonState::SetImage(const BLWString& name)
{
    return ReplaceImage(mImage, name);
}

void UIButtonState::ReleaseImage()
{
    ::ReleaseImage(mImage);
}

void UIButtonState::HideImage() const
{
    if (mImage != nullptr)
        mImage->SetVisible(false);
}

// Returns geometry, image, text layout and children placement to their unset values; sizes of -1
// are filled in again by SetDefaults. Text, font, colours and sound stay, whereas
// UIToggleFace::Reset clears its text, font and colours too.
void UIButtonState::ResetLayout()
{
    mX = 0.0f;
    mY = 0.0f;
    mWidth = -1.0f;
    mHeight = -1.0f;
    ReleaseImage();
    mImageWidth = -1.0f;
    mImageHeight = -1.0f;
    mImageFullSize = false;
    mTextHeight = 1.0f;
    mCharSpaceH = 0.0f;
    mTextHAlign = kUIAlignCenter;
    mTextVAlign = kUIAlignCenter;
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = 0.0f;
    mWordWrap = false;
    ResetChildrenPlacement(mChildren);
}

UIToggleFace::~UIToggleFace()
{
    ::ReleaseImage(mImage);
}

bool UIToggleFace::SetImage(const BLWString& name)
{
    return ReplaceImage(mImage, name);
}

void UIToggleFace::ReleaseImage()
{
    ::ReleaseImage(mImage);
}

void UIToggleFace::HideImage() const
{
    if (mImage != nullptr)
        mImage->SetVisible(false);
}

void UIToggleFace::Reset()
{
    ReleaseImage();
    mX = mY = 0.0f;
    mWidth = mHeight = -1.0f;
    mImageColor = BLColor();
    mImageWidth = mImageHeight = -1.0f;
    mTextId = BLWString();
    mText = BLWString();
    mFont = BLWString();
    mTextHeight = 1.0f;
    mCharSpaceH = 0.0f;
    mTextColor = BLColor();
    mTextHAlign = mTextVAlign = kUIAlignCenter;
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = 0.0f;
    mSkipDefaultPaint = false;
}

// ---- The general button

UIGeneralButton::UIGeneralButton() = default;

UIGeneralButton::~UIGeneralButton() = default;

// Null means the name is neither "blinking" nor a selection state; the callers then fall back to
// UISelectable.
UIButtonState* UIGeneralButton::LookOfNode(const char16_t* name)
{
    if (IsName(name, u"blinking"))
        return &mLooks[kBlinkLook];
    const int32_t state = ParseState(name);
    return state >= 0 ? &mLooks[state] : nullptr;
}

bool UIGeneralButton::ProcessLookAttribute(UIButtonState& look, const char16_t* name, const char16_t* value,
                                           bool& known)
{
    if (!ProcessCommonLookAttribute(look, *this, name, value, known))
        return false;
    if (known)
        return true;
    known = true;
    if (IsName(name, u"imageFullSize"))
        look.mImageFullSize = ParseBool(value);
    else if (IsName(name, u"wordwrap"))
        look.mWordWrap = true; // its presence switches wrapping on
    else if (IsName(name, u"sound"))
        look.mSound = BLWString(value);
    else
        known = false;
    return true;
}

bool UIGeneralButton::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    // A count of 1 means a node directly inside the button's own, such as a state node. Other
    // attributes, and those the look does not know, go to the base class.
    if (context.GetCount() == 1)
    {
        if (UIButtonState* look = LookOfNode(context.GetNewest()))
        {
            bool known = false;
            if (!ProcessLookAttribute(*look, name, value, known))
                return false;
            if (known)
                return true;
        }
    }
    return UISelectable::ProcessAttribute(context, name, value);
}

bool UIGeneralButton::AcceptNode(UILoadContext& context)
{
    if (context.GetCount() == 1 && IsName(context.GetNewest(), u"blinking"))
        return true;
    return UISelectable::AcceptNode(context);
}

bool UIGeneralButton::ProcessSubElement(UILoadContext& context, const BLXmlElement& element)
{
    // element nodes inside a state node become that look's children
    if (context.GetCount() == 1)
    {
        if (UIButtonState* look = LookOfNode(context.GetNewest()))
        {
            // The tag gets the prefix "UI", so "GeneralButton" is tried as "UIGeneralButton". A
            // throwaway instance tells whether that class is an element and is destroyed before
            // the real child is loaded.
            BLString className("UI");
            className += BLWString(element.Value() != nullptr ? element.Value() : u"").ToNarrow();
            UIBase* probe = UIManager::CreateElement(className.GetText(), true);
            const bool isElement = probe != nullptr && probe->IsElement();
            UIManager::DestroyElement(probe);
            if (isElement)
            {
                UILoadContext fresh;
                return look->mChildren.ProcessSubElement(fresh, element);
            }
        }
    }
    return UISelectable::ProcessSubElement(context, element);
}

bool UIGeneralButton::LoadElement(const BLXmlElement& element)
{
    if (!UISelectable::LoadElement(element))
        return false;
    // A missing font only warns and loading still succeeds; DrawState then turns to the normal
    // look's text. The first hit ends the loop, so one load prints at most one such line.
    for (int32_t state = 0; state < kStateCount; ++state)
    {
        if (!mLooks[state].mTextId.IsEmpty() && mLooks[state].mFont.IsEmpty())
        {
            ConsolePrintf("!Text without font in state '%s' of %s '%s'", StateName(state), GetClassName(),
                          GetIdText());
            break;
        }
    }
    return true;
}

// Sizes flow one way: normal image to element, element to looks, look to its image. Values below 1
// count as missing. With a 128 x 32 texture and no sizes given, the element, the state looks and
// their images become 128 x 32; if the element is already 200 wide, it keeps that and the looks
// and images follow.
bool UIGeneralButton::SetDefaults()
{
    UIButtonState& normal = mLooks[kUIStateNormal];
    if (normal.mImage != nullptr)
    {
        float width = 0.0f;
        float height = 0.0f;
        normal.mImage->GetTextureSize(width, height);
        // An explicit image size beats the texture's: imagewidth 64 on a 128 wide texture makes an
        // unsized button 64 wide.
        if (normal.mImageWidth > 0.0f)
            width = normal.mImageWidth;
        if (normal.mImageHeight > 0.0f)
            height = normal.mImageHeight;
        if (mState.GetWidth() < 1.0f)
            mState.SetWidth(width);
        if (mState.GetHeight() < 1.0f)
            mState.SetHeight(height);
        if (normal.mImageWidth < 1.0f)
            normal.mImageWidth = mState.GetWidth();
        if (normal.mImageHeight < 1.0f)
            normal.mImageHeight = mState.GetHeight();
        if (!normal.mImageFullSize)
            normal.mImage->SetBaseSize(normal.mImageWidth, normal.mImageHeight);
    }
    for (int32_t state = 0; state < kStateCount; ++state)
    {
        UIButtonState& look = mLooks[state];
        if (look.mWidth < 1.0f)
            look.mWidth = mState.GetWidth();
        if (look.mHeight < 1.0f)
            look.mHeight = mState.GetHeight();
        if (look.mImageWidth < 1.0f)
            look.mImageWidth = look.mWidth;
        if (look.mImageHeight < 1.0f)
            look.mImageHeight = look.mHeight;
        if (look.mImage != nullptr)
            look.mImage->SetBaseSize(look.mImageWidth, look.mImageHeight);
    }
    // Runs after the sizing above, so the base class finds the element with the size taken from
    // the image.
    return UISelectable::SetDefaults();
}

// The children containers hang beside the button, not below it: their parent is the button's own.
// DrawState supplies the button's placement through the state it passes them.
void UIGeneralButton::SetParent(UIContainer* parent)
{
    UISelectable::SetParent(parent);
    for (UIButtonState& look : mLooks)
        look.mChildren.SetParent(parent);
}

void UIGeneralButton::ResetState()
{
    UISelectable::ResetState();
    mBlinking = false;
    for (UIButtonState& look : mLooks)
        look.ResetLayout();
}

void UIGeneralButton::HideDrawnObjects()
{
    for (UIButtonState& look : mLooks)
        look.HideImage();
    for (int32_t state = 0; state < kStateCount; ++state)
        mLooks[state].mChildren.HideDrawnObjects();
}

// The manager's lock hits a button only while it is neither blinking nor exempt; without a manager
// there is no lock.
bool UIGeneralButton::IsLockedOut() const
{
    const UIManager* manager = UIManager::GetInstance();
    return manager != nullptr && manager->IsLockedToBlinking() && !mBlinking && !mLockExempt;
}

// Hides the image DrawState used for the state in mSelectionState: the look's own, or the normal
// look's when it has none. Otherwise the outgoing bitmap could stay visible beside the next one.
void UIGeneralButton::BeforeStateChange()
{
    const UIButtonState& look = mLooks[mSelectionState];
    if (look.mImage != nullptr)
        look.HideImage();
    else
        mLooks[kUIStateNormal].HideImage();
}

void UIGeneralButton::OnStateChanged(int32_t oldState)
{
    // The base class may reach listeners that delete this button, so the life token is taken
    // before the call and tested before a member is read again.
    const std::weak_ptr<const char> life = GetLife();
    UISelectable::OnStateChanged(oldState);
    if (life.expired())
        return;
    // Only a move to a higher state number plays the new look's sound; falling back is silent.
    if (mSelectionState > oldState && !mLooks[mSelectionState].mSound.IsEmpty())
        PlaySound(mLooks[mSelectionState].mSound);
    // A press ends the blinking. Under the manager's lock the button is then locked out like other
    // plain ones, unless it is exempt.
    if (mSelectionState == kUIStatePressed && mBlinking)
        mBlinking = false;
    if (oldState >= 0 && oldState < kStateCount)
        mLooks[oldState].mChildren.HideDrawnObjects();
}

void UIGeneralButton::Press(int32_t button)
{
    if (IsLockedOut())
        return;
    PressSelectable(button);
}

// The second argument has no effect: Draw computes the phase from the core time and nothing is
// stored per button, so blinking buttons pulse in step.
void UIGeneralButton::SetBlinking(bool on, bool /*keepPhase*/)
{
    if (mBlinking != on)
        mBlinking = on;
}

// An empty name succeeds and removes the image, after which DrawState uses the normal look's. The
// base size comes from the look's image size, which SetDefaults fills in.
bool UIGeneralButton::SetStateImage(const BLWString& name, int32_t state)
{
    if (state < 0 || state >= kStateCount)
        return false;
    UIButtonState& look = mLooks[state];
    if (!look.SetImage(name))
        return false;
    if (look.mImage != nullptr)
        look.mImage->SetBaseSize(look.mImageWidth, look.mImageHeight);
    return true;
}

// SetStateImage applies the look's image size first; the second SetBaseSize replaces it with the
// element's current size.
bool UIGeneralButton::SetStateImageFitted(const BLWString& name, int32_t state)
{
    if (!SetStateImage(name, state))
        return false;
    if (ManagedBitmap* image = mLooks[state].mImage)
        image->SetBaseSize(mState.GetWidth(), mState.GetHeight());
    return true;
}

void UIGeneralButton::SetImageAllStates(const BLWString& name)
{
    for (int32_t state = 0; state < kStateCount; ++state)
        SetStateImage(name, state);
}

// Changes neither string id nor font. A look without a font takes its text from the normal look,
// which now holds the same words.
void UIGeneralButton::SetText(const BLWString& text)
{
    for (int32_t state = 0; state < kStateCount; ++state)
        mLooks[state].mText = text;
}

// Reports the texture's size, not the size it is drawn at; on false both outputs stay untouched.
bool UIGeneralButton::GetImageSize(float& width, float& height) const
{
    const ManagedBitmap* image = mLooks[kUIStateNormal].mImage;
    if (image == nullptr)
        return false;
    image->GetTextureSize(width, height);
    return true;
}

int32_t UIGeneralButton::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    // Blinking shows only in the normal state; another state draws its own look steadily even
    // while mBlinking is set.
    const bool blinkingNormal = mBlinking && mSelectionState == kUIStateNormal;
    bool blinkOn = false;
    BLColor pulsing = mState.GetColor();
    if (blinkingNormal)
    {
        const double t = static_cast<double>(GetCoreTime());
        // On for one unit of core time, off for the next: t = 4.6 leaves 0.6 and is on, t = 5.3
        // leaves 1.3 and is off.
        blinkOn = std::fmod(t, 2.0) <= 1.0;
        // The absolute sine swings between 0 and 1: t = 0 gives alpha 0, t = 1.57 about 1, t =
        // 3.14 about 0 again.
        const double pulse = std::fabs(std::sin(std::fmod(t, 2.0 * 3.14159265358979323846)));
        pulsing.SetAlpha(static_cast<float>(pulse));
    }

    UIButtonState& blink = mLooks[kBlinkLook];
    if (blink.mImage != nullptr)
    {
        if (blinkingNormal && blinkOn)
            order = DrawState(blink, parentState, order, blink.mX, blink.mY, blink.mWidth, blink.mHeight);
        else
            blink.HideImage();
    }
    else
    {
        // An earlier frame may have drawn both the normal look and that of mBlinkLookState; hiding
        // both keeps one that is not drawn again below from lingering.
        mLooks[kUIStateNormal].HideImage();
        if (mBlinkLookState >= 0 && mBlinkLookState < kStateCount)
            mLooks[mBlinkLookState].HideImage();
    }

    if (blinkingNormal && mBlinkLookState >= 0 && mBlinkLookState < kStateCount)
    {
        UIButtonState& pulsed = mLooks[mBlinkLookState];
        // DrawState derives the colour from mState, so the pulse is put there for one call. Alpha
        // then goes to 255, so the normal look is drawn solid behind the pulsing one.
        mState.SetColor(pulsing);
        order = DrawState(pulsed, parentState, order, pulsed.mX, pulsed.mY, pulsed.mWidth, pulsed.mHeight);
        BLColor solid = mState.GetColor();
        solid.SetAlpha(static_cast<uint8_t>(255));
        mState.SetColor(solid);
        UIButtonState& normal = mLooks[kUIStateNormal];
        return DrawState(normal, parentState, order, normal.mX, normal.mY, normal.mWidth, normal.mHeight);
    }
    // A state number outside the looks falls back to the normal look instead of reading past the
    // array.
    UIButtonState& look =
        mLooks[mSelectionState >= 0 && mSelectionState < kStateCount ? mSelectionState : kUIStateNormal];
    return DrawState(look, parentState, order, look.mX, look.mY, look.mWidth, look.mHeight);
}

// Text, image and children fall back to the normal look separately, so a look with just an image
// still shows the normal text. Starting at order 10 with text and image, the text gets 10, the
// image 11, and the children start at 12, behind both.
int32_t UIGeneralButton::DrawState(UIButtonState& look, const UIRenderState& parentState, int32_t order,
                                   float x, float y, float width, float height)
{
    UIRenderState derived;
    DeriveState(parentState, derived);
    UIButtonState& normal = mLooks[kUIStateNormal];

    // Text counts only together with a font; a look with just one of them takes both from the
    // normal look, along with margins, colour and alignment.
    const UIButtonState& textLook = !look.mText.IsEmpty() && !look.mFont.IsEmpty() ? look : normal;
    if (!textLook.mText.IsEmpty() && !textLook.mFont.IsEmpty())
    {
        // The text area is the whole element less the margins; x, y, width and height place only
        // image and children. A 200 wide button with margins of 10 and 20 leaves 170.
        const float areaWidth = mState.GetWidth() - textLook.mMarginLeft - textLook.mMarginRight;
        const float areaHeight = mState.GetHeight() - textLook.mMarginTop - textLook.mMarginBottom;
        const float textX = derived.GetLeft() + textLook.mMarginLeft;
        const float textY = derived.GetTop() + textLook.mMarginTop;
        if (textLook.mWordWrap)
            derived.DrawTextWrapped(textLook.mText, FontOf(textLook.mFont), textLook.mTextHeight,
                                    textLook.mCharSpaceH, 0.0f, textLook.mTextColor, order, textX, textY,
                                    areaWidth, areaHeight);
        else
            derived.DrawText(textLook.mText, FontOf(textLook.mFont), textLook.mTextHeight,
                             textLook.mCharSpaceH, 0.0f, textLook.mTextColor, order, textX, textY, areaWidth,
                             areaHeight, textLook.mTextHAlign, textLook.mTextVAlign);
        ++order;
    }

    const UIButtonState& imageLook = look.mImage != nullptr ? look : normal;
    if (imageLook.mImage != nullptr)
    {
        derived.DrawBitmap(imageLook.mImage, derived.GetLeft() + x, derived.GetTop() + y, width, height,
                           imageLook.mImageColor, false);
        imageLook.mImage->SetLayer(order);
        ++order;
    }

    // the children lie in the look's rectangle inside the element
    UIContainer& children = look.mChildren.GetChildCount() > 0 ? look.mChildren : normal.mChildren;
    UIRenderState placed;
    placed.SetRect(0.0f, 0.0f, width, height);
    placed.SetOffset(derived.GetLeft() + x, derived.GetTop() + y);
    placed.Combine(derived);
    return children.Draw(placed, order);
}

// ---- The toggle button

bool UIToggleButton::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.GetCount() == 1)
    {
        const char16_t* node = context.GetNewest();
        if (IsName(node, u"false") || IsName(node, u"true"))
        {
            // The node name selects the face. Names that neither the shared attributes nor the
            // face knows go on to the general button.
            UIToggleFace& face = GetFace(IsName(node, u"true"));
            bool known = false;
            if (!ProcessCommonLookAttribute(face, *this, name, value, known))
                return false;
            if (known)
                return true;
            if (IsName(name, u"skipDefaultPaint"))
            {
                face.mSkipDefaultPaint = ParseBool(value);
                return true;
            }
        }
    }
    return UIGeneralButton::ProcessAttribute(context, name, value);
}

bool UIToggleButton::AcceptNode(UILoadContext& context)
{
    if (context.GetCount() == 1 &&
        (IsName(context.GetNewest(), u"false") || IsName(context.GetNewest(), u"true")))
        return true;
    return UIGeneralButton::AcceptNode(context);
}

bool UIToggleButton::SetDefaults()
{
    for (UIToggleFace* face : {&mFaceUnchecked, &mFaceChecked})
    {
        // A missing size comes from one level up: the face's from the element, the image's from
        // the face. A face 40 wide without an imagewidth gives its image a base width of 40.
        if (face->mWidth < 1.0f)
            face->mWidth = mState.GetWidth();
        if (face->mHeight < 1.0f)
            face->mHeight = mState.GetHeight();
        if (face->mImage != nullptr)
        {
            if (face->mImageWidth < 1.0f)
                face->mImageWidth = face->mWidth;
            if (face->mImageHeight < 1.0f)
                face->mImageHeight = face->mHeight;
            face->mImage->SetBaseSize(face->mImageWidth, face->mImageHeight);
        }
    }
    return UIGeneralButton::SetDefaults();
}

void UIToggleButton::ResetState()
{
    UIGeneralButton::ResetState();
    mFaceUnchecked.Reset();
    mFaceChecked.Reset();
    mChecked = false;
}

void UIToggleButton::HideDrawnObjects()
{
    UIGeneralButton::HideDrawnObjects();
    mFaceUnchecked.HideImage();
    mFaceChecked.HideImage();
}

// The face lies in front of the general look because it takes its order numbers first: starting at
// 5 with text and image, it uses 5 and 6, and the general button goes on from 7.
int32_t UIToggleButton::Draw(const UIRenderState& parentState, int32_t order)
{
    if (mSleeping)
        return order;
    UIRenderState derived;
    DeriveState(parentState, derived);
    const UIToggleFace& face = GetCurrentFace();
    if (!face.mText.IsEmpty() && !face.mFont.IsEmpty())
    {
        derived.DrawText(
            face.mText, FontOf(face.mFont), face.mTextHeight, face.mCharSpaceH, 0.0f, face.mTextColor, order,
            derived.GetLeft() + face.mMarginLeft, derived.GetTop() + face.mMarginTop,
            mState.GetWidth() - face.mMarginLeft - face.mMarginRight,
            mState.GetHeight() - face.mMarginTop - face.mMarginBottom, face.mTextHAlign, face.mTextVAlign);
        ++order;
    }
    if (face.mImage != nullptr)
    {
        derived.DrawBitmap(face.mImage, derived.GetLeft() + face.mX, derived.GetTop() + face.mY, face.mWidth,
                           face.mHeight, face.mImageColor, false);
        face.mImage->SetLayer(order);
        ++order;
    }
    // Here the face replaces the general look entirely: no state text, image, children or blinking
    // is drawn.
    if (face.mSkipDefaultPaint)
        return order;
    return UIGeneralButton::Draw(parentState, order);
}

void UIToggleButton::Press(int32_t button)
{
    if (button == kUIButtonLeft)
    {
        // The outgoing face is hidden before the flip, since Draw afterwards handles only the new
        // current face and would leave the old image on screen. Flipping before the base call lets
        // whatever that call triggers read the new value.
        GetCurrentFace().HideImage();
        mChecked = !mChecked;
    }
    UIGeneralButton::Press(button);
}

// Sets the value without going through Press, so it starts no sound and no state change. The
// current face's image is hidden first for the same reason as there.
void UIToggleButton::SetChecked(bool checked)
{
    GetCurrentFace().HideImage();
    mChecked = checked;
}
