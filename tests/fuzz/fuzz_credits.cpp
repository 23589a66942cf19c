// The credits texts as the credits page shows them: the input is the
// credits file (16-bit text) a fixed layout's credits box names, loaded
// with the game's element classes. Every line the box makes is one static
// text, the column's height counts every line kept, and the split of the
// file itself never answers more lines than it is allowed.

#include "GuiWorld.h"

#include "ge_baselib/ConsoleCapture.h"
#include "gui/front/QorCreditsBox.h"
#include "gui/front/QorSlidingDialog.h"
#include "ui/UIBase.h"

#include <cmath>
#include <vector>

namespace
{

constexpr const char* kLayout =
    "<dialog version=\"1\" id=\"Credits\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\">"
    "<QorCreditsBox id=\"boxCredits\" x=\"0\" y=\"480\" width=\"480\" height=\"480\" "
    "creditsfile=\"base:gui/Fuzz/credits.txt\">"
    "<texttemplate id=\"creditsline\" x=\"0\" y=\"0\" width=\"480\" height=\"24\" "
    "font=\"base:/Fonts/arial_10\" textColor=\"ffffff\" "
    "textHAlign=\"center\"/></QorCreditsBox></dialog>";

class FuzzDialog : public CQorSlidingDialog
{
public:
    bool Create() override { return true; }
};

// the console of the last load, shown with a failure
vxtest::ConsoleCapture* g_console = nullptr;

void Fail(const char* what)
{
    if (g_console != nullptr)
    {
        for (const std::string& line : g_console->Lines())
            std::fprintf(stderr, "%s\n", line.c_str());
    }
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::StartGui();
    const std::vector<uint8_t> bytes(data, data + size);
    for (const size_t most : {size_t{0}, size_t{3}, UIQorCreditsBox::kMaxLines})
    {
        bool truncated = false;
        const std::vector<std::u16string> lines = UIQorCreditsBox::SplitLines(bytes, most, &truncated);
        if (lines.size() > most)
            Fail("more lines than allowed");
        for (const std::u16string& line : lines)
        {
            if (line.size() > UIQorCreditsBox::kMaxLineLength)
                Fail("a line longer than allowed");
        }
    }
    vxfuzz::PutFile("gui/Fuzz/credits.txt", data, size);
    vxfuzz::PutFile("gui/Fuzz/credits.xml", std::string(kLayout));
    vxtest::ConsoleCapture console;
    g_console = &console;
    FuzzDialog dialog;
    if (!dialog.Load("base:gui/Fuzz/credits.xml"))
        Fail("the credits layout does not load");
    auto* box = FindChildAs<UIQorCreditsBox>(dialog, "boxCredits");
    if (box == nullptr)
        Fail("no credits box");
    const std::vector<std::u16string> lines =
        UIQorCreditsBox::SplitLines(bytes, UIQorCreditsBox::kMaxLines, nullptr);
    size_t texts = 0;
    for (const std::u16string& line : lines)
        texts += line.empty() ? 0 : 1;
    if (static_cast<size_t>(box->GetChildCount()) != texts)
        Fail("not one text per line that is not empty");
    if (std::fabs(box->GetTotalHeight() - 24.0f * static_cast<float>(lines.size())) > 0.5f)
        Fail("the column's height is not one line height per line");
    g_console = nullptr;
    return 0;
}
