#pragma once
// The game GUI tests' world: the render settings, a frame clock the test
// steps, a captured console and the GUI framework started, with layouts
// parsed from text.

#include "ge_baselib/BLXmlDocument.h"
#include "ge_baselib/ConsoleCapture.h"
#include "render/CoreTime.h"
#include "ui/UIElement.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace guitest
{

// A clock whose time and mean frame time the test sets.
class FrameClock : public ICoreTime
{
public:
    double GetCoreTime() const override { return time; }
    float GetFrameDelta() const override { return meanDelta; }
    float GetMeanFrameDelta() const override { return meanDelta; }

    double time = 0.0;
    float meanDelta = 0.0f;
};

class GuiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Parses the text; the document lives as long as the test.
    const BLXmlElement& Parse(const std::string& xml);
    // Frames of `frameSeconds` for `seconds`, each updating the element.
    void Run(UIElement& element, float seconds, float frameSeconds);
    // The console's lines, one a line, for failure messages.
    std::string ConsoleText() const;

    vxtest::ConsoleCapture mConsole;
    FrameClock mClock;
    std::vector<std::unique_ptr<BLXmlDocument>> mDocuments;
};

} // namespace guitest
