/*
 * Builds the small world that GUI tests run in and tears it down again. SetUp registers the
 * element classes, fixes the screen at 1024 x 768 and makes the fixture's clock the time source;
 * TearDown undoes the last two, while the registrations stay. In between, tests turn XML text into
 * elements through Parse and drive them with Run.
 */
#include "UITestFixture.h"

#include "ge_baselib/BLClassFactory.h"

// The render settings of the program, as the render set-up registers them.
ConsoleVar r_xres("r_xres", 1024, 0);
ConsoleVar r_yres("r_yres", 768, 0);
ConsoleVar r_xres_view("r_xres_view", 1024, 0);
ConsoleVar r_yres_view("r_yres_view", 768, 0);

namespace uitest
{

bool TestBitmap::ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value)
{
    if (context.IsEmpty() && BLWString::CompareNoCase(name, u"color") == 0)
    {
        color.FromString(value);
        return true;
    }
    return UIElement::ProcessAttribute(context, name, value);
}

int32_t TestBitmap::Draw(const UIRenderState& parentState, int32_t order)
{
    UIRenderState derived;
    DeriveState(parentState, derived);
    derived.DrawBitmap(&mBitmap, derived.GetLeft(), derived.GetTop(), mState.GetWidth(), mState.GetHeight(),
                       color, false);
    mBitmap.SetLayer(order);
    return order + 1;
}

void RegisterTestClasses()
{
    UIRegisterElementClasses();
    // The factory is handed pointers to these creators, so they are static and outlive the call;
    // repeated calls pass the same three objects.
    static BLClassCreator<TestBitmap> bitmap("UITestBitmap");
    static BLClassCreator<TestBox> box("UITestBox");
    static BLClassCreator<TestNotElement> thing("UITestThing");
    BLClassFactory::GetInstance()->Register(&bitmap);
    BLClassFactory::GetInstance()->Register(&box);
    BLClassFactory::GetInstance()->Register(&thing);
}

void SetScreen(int32_t width, int32_t height)
{
    r_xres.SetInt(width);
    r_yres.SetInt(height);
    r_xres_view.SetInt(width);
    r_yres_view.SetInt(height);
}

void UITest::SetUp()
{
    RegisterTestClasses();
    SetScreen(1024, 768);
    SetCoreTimeSource(&mClock);
}

void UITest::TearDown()
{
    // The clock is a member of the fixture, so the global pointer has to be cleared before the
    // fixture dies.
    SetCoreTimeSource(nullptr);
    SetScreen(1024, 768);
}

const BLXmlElement& UITest::Parse(const std::string& xml)
{
    auto document = std::make_unique<BLXmlDocument>();
    const BLWString text(xml.c_str());
    document->Parse(text.GetText());
    EXPECT_FALSE(document->Error()) << xml;
    const BLXmlElement* root = document->RootElement();
    EXPECT_NE(root, nullptr) << xml;
    // The returned root belongs to the document, so the document is kept even when parsing failed.
    mDocuments.push_back(std::move(document));
    static const BLXmlElement empty("empty");
    return root != nullptr ? *root : empty;
}

void UITest::Run(UIElement& element, float milliseconds, float frameMs)
{
    mClock.meanDelta = frameMs / 1000.0f;
    // The small margin keeps float rounding from adding a frame: 100 ms in frames of 25 gives
    // updates at 0, 25, 50 and 75, four in all. A last partial frame counts as a whole one.
    for (float t = 0.0f; t < milliseconds - 0.001f; t += frameMs)
        element.Update();
}

} // namespace uitest
