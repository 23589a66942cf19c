#pragma once
// The GUI tests' world: the render settings, a frame clock the test steps,
// a captured console, and element classes of the tests' own (a drawn test
// bitmap and a test box) registered with the class factory beside the
// framework's.

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConsoleCapture.h"
#include "ge_baselib/ConsoleVar.h"
#include "render/BitmapManager.h"
#include "render/CoreTime.h"
#include "ui/UIContainer.h"
#include "ui/UIDefine.h"
#include "ui/UIManager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>

namespace uitest
{

// A clock whose mean frame time the test sets.
class FrameClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return time; }
    float GetFrameDelta() const override { return lastDelta; }
    float GetMeanFrameDelta() const override { return meanDelta; }

    double time = 0.0;
    float lastDelta = 0.0f;
    float meanDelta = 0.0f;
};

// An element that draws one bitmap over its whole rectangle and counts how
// often its drawn objects were hidden.
class TestBitmap : public UIElement
{
public:
    TestBitmap() : mBitmap(BLWString(u"test"), 1, 2) { mBitmap.SetBaseSize(64.0f, 64.0f); }

    bool ProcessAttribute(UILoadContext& context, const char16_t* name, const char16_t* value) override;
    const char* GetClassName() const override { return "UITestBitmap"; }
    int32_t Draw(const UIRenderState& parentState, int32_t order) override;
    void HideDrawnObjects() override
    {
        mBitmap.SetVisible(false);
        ++hideCount;
    }

    ManagedBitmap& Bitmap() { return mBitmap; }
    BLColor color;
    int32_t hideCount = 0;
    int32_t updateCount = 0;

    void Update() override
    {
        ++updateCount;
        UIElement::Update();
        if (onUpdate)
            onUpdate(*this);
    }
    std::function<void(TestBitmap&)> onUpdate;

private:
    ManagedBitmap mBitmap;
};

// A plain container under a registered name.
class TestBox : public UIContainer
{
public:
    const char* GetClassName() const override { return "UITestBox"; }
};

// An object of a kind a container does not take.
class TestNotElement : public UIBase
{
public:
    const char* GetClassName() const override { return "UITestThing"; }
};

void RegisterTestClasses();

// Sets the render settings (screen and view) for the test.
void SetScreen(int32_t width, int32_t height);

class UITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses the text; the document lives as long as the test.
    const BLXmlElement& Parse(const std::string& xml);
    // An element of the class loaded from the text's root, or null when it
    // failed (it is destroyed then).
    template <typename T>
    std::unique_ptr<T> LoadAs(const std::string& xml, UIContainer* parent = nullptr)
    {
        auto element = std::make_unique<T>();
        if constexpr (std::is_base_of_v<UIElement, T>)
        {
            // the element has its parent while it loads, as in a layout
            if (parent != nullptr)
                parent->AddChild(element.get());
            const bool loaded = element->LoadFromElement(Parse(xml));
            if (parent != nullptr)
                parent->RemoveChild(element.get());
            if (!loaded)
                return nullptr;
        }
        else if (!element->LoadFromElement(Parse(xml)))
            return nullptr;
        return element;
    }
    // Advances the clock by frames of the mean frame time, updating the
    // element after each.
    void Run(UIElement& element, float milliseconds, float frameMs);

    vxtest::ConsoleCapture mConsole;
    FrameClock mClock;
    std::vector<std::unique_ptr<BLXmlDocument>> mDocuments;
};

} // namespace uitest
