/*
 * Starts and stops the GUI framework around a test, and gives it parsed layouts and a clock that
 * moves when Run steps it.
 */
#include "GuiTestFixture.h"

#include "ge_baselib/ConsoleVar.h"
#include "net/NetBitStream.h"
#include "ui/GuiFrame.h"
#include "ui/UIManager.h"

// The render settings of the program, as the render set-up registers them.
ConsoleVar r_xres("r_xres", 1024, 0);
ConsoleVar r_yres("r_yres", 768, 0);
ConsoleVar r_xres_view("r_xres_view", 1024, 0);
ConsoleVar r_yres_view("r_yres_view", 768, 0);

namespace guitest
{

void GuiTest::SetUp()
{
    NetInstallBitStreamFactory();
    SetCoreTimeSource(&mClock);
    ASSERT_TRUE(InitUIFramework());
}

void GuiTest::TearDown()
{
    // TearDown also runs after a failed SetUp, so there may be no manager yet.
    if (UIManager* manager = UIManager::GetInstance())
        manager->Stop();
    ShutdownGui();
    // The clock is a member of the fixture and must not stay installed after it.
    SetCoreTimeSource(nullptr);
}

const BLXmlElement& GuiTest::Parse(const std::string& xml)
{
    auto document = std::make_unique<BLXmlDocument>();
    const BLWString text(xml.c_str());
    document->Parse(text.GetText());
    EXPECT_FALSE(document->Error()) << xml;
    const BLXmlElement* root = document->RootElement();
    EXPECT_NE(root, nullptr) << xml;
    // Moving the pointer leaves the document in place, so the root reference stays valid.
    mDocuments.push_back(std::move(document));
    static const BLXmlElement empty("empty");
    return root != nullptr ? *root : empty;
}

void GuiTest::Run(UIElement& element, float seconds, float frameSeconds)
{
    mClock.meanDelta = frameSeconds;
    // Rounds to the nearest frame: 1 s of 0.02 s frames gives 50 updates.
    const int32_t frames = static_cast<int32_t>(seconds / frameSeconds + 0.5f);
    for (int32_t i = 0; i < frames; ++i)
    {
        mClock.time += frameSeconds;
        element.Update();
    }
}

} // namespace guitest

namespace guitest
{

std::string GuiTest::ConsoleText() const
{
    std::string text;
    for (const std::string& line : mConsole.Lines())
        text += line + "\n";
    return text;
}

} // namespace guitest
