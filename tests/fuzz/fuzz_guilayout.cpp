// GUI layout files as the program loads them, with the game's element
// classes. The first byte picks the kind (its value modulo 4): a dialog, a
// page, a style sheet pulled in by a fixed dialog, and the radar's layout
// (the HUD's own, carrying its blip styles). The rest is the file, put at
// "base:gui/Fuzz/layout.xml" (the sheet at "base:gui/Fuzz/sheet.xml").
// Whatever loaded is drawn once, and a failed load leaves nothing attached.

#include "GuiWorld.h"

#include "gui/front/QorPage.h"
#include "gui/front/QorSlidingDialog.h"
#include "gui/hud/QorRadar.h"
#include "ui/UIRenderState.h"

#include <string>

namespace
{

constexpr int kKinds = 4;
constexpr const char* kLayout = "base:gui/Fuzz/layout.xml";

class FuzzPage : public CQorPage
{
public:
    bool Create() override { return true; }
};

class FuzzDialog : public CQorSlidingDialog
{
public:
    bool Create() override { return true; }
};

// Draws the element's tree once, from the manager's first order number.
void DrawOnce(UIElement& element)
{
    UIRenderState root;
    (void)element.Draw(root, UIManager::kFirstDrawOrder);
    element.HideDrawnObjects();
}

template <typename T>
void LoadAndDraw(const char* path)
{
    T layout;
    if (layout.Load(path))
        DrawOnce(layout);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vxfuzz::StartGui();
    if (size == 0)
        return 0;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    switch (data[0] % kKinds)
    {
    case 0:
        vxfuzz::PutFile("gui/Fuzz/layout.xml", rest, restSize);
        LoadAndDraw<FuzzDialog>(kLayout);
        break;
    case 1:
        vxfuzz::PutFile("gui/Fuzz/layout.xml", rest, restSize);
        LoadAndDraw<FuzzPage>(kLayout);
        break;
    case 2:
        vxfuzz::PutFile("gui/Fuzz/sheet.xml", rest, restSize);
        vxfuzz::PutFile(
            "gui/Fuzz/layout.xml",
            std::string("<dialog version=\"1\" id=\"Sheeted\" x=\"0\" y=\"0\" width=\"1024\" height=\"768\">"
                        "<StyleSheet file=\"base:gui/Fuzz/sheet.xml\"/>"
                        "<Box id=\"inner\" x=\"10\" y=\"10\" width=\"100\" height=\"100\"/></dialog>"));
        LoadAndDraw<FuzzDialog>(kLayout);
        break;
    default:
        vxfuzz::PutFile("gui/Fuzz/layout.xml", rest, restSize);
        LoadAndDraw<CQorRadar>(kLayout);
        break;
    }
    return 0;
}
